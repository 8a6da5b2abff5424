// Puts the exported files on disk off the window's thread. The bytes are
// made on the window's thread, from the colours of the moment the command
// was given; only the write (which may wait on a slow, full or network disk)
// runs on a thread of its own. Writes are done one at a time, in the order
// they were asked for, so two quick exports to one file never interleave or
// end out of order; each one's end is told back on the window's thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QThread;

namespace huevora {

class ExportWriter : public QObject {
    Q_OBJECT
public:
    // What the write came to: empty when the file is written, otherwise the
    // text of the error (WriteExportFile's), for the error display.
    using Done = std::function<void(const QString& error)>;

    explicit ExportWriter(QObject* parent = nullptr);
    // Finishes what is still to write, without telling anybody.
    ~ExportWriter() override;

    // Writes `bytes` to `path` through WriteExportFile once every earlier
    // write has ended, then calls `done` on this object's thread, from the
    // event loop: `done` shows its own errors and throws nothing.
    void Write(const QString& path, const QByteArray& bytes, Done done);

    // True when no write is running or waiting, and every end has been
    // told.
    bool IsIdle() const { return jobs_.empty() && telling_ == 0; }

    // For a window that closes: waits up to `limit` for every write still
    // to do, telling each one's end as it comes. A write still running at
    // the limit is told "Stream write error", and one never begun "Cannot
    // create file ...": the window goes, and its file may not be there.
    // (WriteExportFile replaces a file only once the new one is complete,
    // so the file is never left half written either way.)
    void Finish(std::chrono::milliseconds limit);

    // Test seam: runs on the writing thread just before each write.
    std::function<void()> BeforeWrite;

signals:
    // The last write asked for has ended and been told.
    void idle();

private:
    struct Job {
        QString path;
        QByteArray bytes;
        Done done;
    };

    void StartNext();
    void Ended(std::uint64_t id, const QString& error);

    std::deque<Job> jobs_;  // the front one is running
    bool running_ = false;
    QPointer<QThread> thread_;  // the running write's, until it has gone
    std::uint64_t runningId_ = 0;
    std::uint64_t nextId_ = 0;
    std::shared_ptr<QString> result_;
    int telling_ = 0;  // ends being told (an error box waits for the user)
};

}  // namespace huevora
