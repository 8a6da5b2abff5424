// Reading the clipboard's text for a paste without ever holding the window.
//
// Qt asks the clipboard's owner while the caller waits: an owner that never
// answers held the window for 15 s on each Ctrl+V (Qt asks for its TARGETS
// three times, 5 s each). On X11 the text is asked for here on a connection
// and a thread of their own, with one bounded wait, and handed back to the
// window's thread. When this program owns the clipboard, and on other
// platforms (Wayland), Qt's own clipboard is read at once.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <thread>

namespace huevora {

class ClipboardRead : public QObject {
    Q_OBJECT
public:
    // The longest an owner of the clipboard is waited for.
    static constexpr int kLongestWaitMs = 2000;

    explicit ClipboardRead(QObject* parent = nullptr);
    ~ClipboardRead() override;
    ClipboardRead(const ClipboardRead&) = delete;
    ClipboardRead& operator=(const ClipboardRead&) = delete;

    // Reads the clipboard's text and hands it to `then`, on this object's
    // thread: at once, or from the event loop once the owner has answered.
    // A clipboard without text gives empty text; so does an owner that does
    // not answer in time. `then` is not called when this program has taken
    // the clipboard itself meanwhile (what it was asked for is gone). While
    // a read is pending, a new one does nothing.
    void Start(std::function<void(const QString&)> then);
    bool IsPending() const { return pending_; }

private:
    void Finish(const QString& text);

    std::function<void(const QString&)> then_;
    std::thread worker_;
    int cancel_ = -1;  // eventfd: ends the worker's wait early
    bool pending_ = false;
};

// The clipboard reader of `window` (a child of it, made on first use), so
// that the window has one paste at a time.
ClipboardRead& ClipboardReaderOf(QObject& window);

}  // namespace huevora
