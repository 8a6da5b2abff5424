#include "ExportWriter.h"

#include "SafeFileWriter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <exception>
#include <memory>

namespace huevora {

namespace {

// WriteExportFile's text for a file that could not be created at all.
QString CannotCreate(const QString& path)
{
    return QStringLiteral("Cannot create file ") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

}  // namespace

ExportWriter::ExportWriter(QObject* parent) : QObject(parent) {}

ExportWriter::~ExportWriter()
{
    for (Job& job : jobs_)
        job.done = nullptr;
    Finish(std::chrono::seconds(10));
}

void ExportWriter::Write(const QString& path, const QByteArray& bytes, Done done)
{
    jobs_.push_back(Job{path, bytes, std::move(done)});
    if (!running_)
        StartNext();
}

void ExportWriter::StartNext()
{
    if (jobs_.empty())
        return;
    const Job& job = jobs_.front();
    auto result = std::make_shared<QString>();
    const std::function<void()> before = BeforeWrite;
    QThread* thread = QThread::create([result, before, path = job.path, bytes = job.bytes] {
        // Nothing may leave the thread as an exception: the error travels
        // back as its text.
        try {
            if (before)
                before();
            WriteExportFile(path, bytes);
        } catch (const std::exception& error) {
            *result = QString::fromUtf8(error.what());
        } catch (...) {
            *result = QStringLiteral("Stream write error");
        }
    });
    thread->setObjectName(QStringLiteral("Huevora export"));
    const std::uint64_t id = ++nextId_;
    running_ = true;
    thread_ = thread;
    runningId_ = id;
    result_ = result;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, id, result] { Ended(id, *result); });
    thread->start();
}

void ExportWriter::Ended(std::uint64_t id, const QString& error)
{
    // Finish may have told this write's end already.
    if (!running_ || id != runningId_)
        return;
    running_ = false;
    thread_.clear();
    result_.reset();
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    StartNext();
    ++telling_;
    if (job.done)
        job.done(error);
    --telling_;
    if (IsIdle())
        emit idle();
}

void ExportWriter::Finish(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (running_) {
        // A thread already gone has ended; only its end is still to tell.
        if (thread_ && !thread_->wait(deadline)) {
            // The thread is left to end by itself (or with the program);
            // it holds nothing of this object.
            disconnect(thread_, nullptr, this, nullptr);
            running_ = false;
            thread_.clear();
            result_.reset();
            std::deque<Job> left = std::move(jobs_);
            jobs_.clear();
            bool first = true;
            ++telling_;
            for (Job& job : left) {
                if (job.done)
                    job.done(first ? QStringLiteral("Stream write error") : CannotCreate(job.path));
                first = false;
            }
            --telling_;
            if (IsIdle())
                emit idle();
            return;
        }
        const QString error = *result_;  // Ended lets go of the result
        Ended(runningId_, error);
    }
}

}  // namespace huevora
