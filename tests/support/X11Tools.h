// Other programs on the test's X display: xdotool types like a user,
// xclip fills and reads the system clipboard from outside this process.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWindow>

// Runs a helper program while this process keeps serving X events (the
// clipboard is answered from our event loop). Returns its standard output.
inline QByteArray RunTool(const QString& program, const QStringList& arguments,
                          const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        qWarning("%s did not start", qPrintable(program));
        return {};
    }
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000))
        qWarning("%s did not finish", qPrintable(program));
    return process.readAllStandardOutput();
}

// Another program owns the clipboard from now on, offering `bytes` as
// `target` (text, unless told otherwise). xclip serves the clipboard from a
// process of its own that takes it over a moment after the command ends:
// wait until it does.
inline bool SetClipboardFromOutside(const QByteArray& bytes,
                                    const QString& target = QStringLiteral("UTF8_STRING"))
{
    RunTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-i"}, bytes);
    return QTest::qWaitFor(
        [&] {
            return RunTool(QStringLiteral("xclip"),
                           {"-selection", "clipboard", "-t", target, "-o"}) == bytes;
        },
        10000);
}

inline QByteArray ClipboardFromOutside()
{
    return RunTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
}

// Counts the keys (not Ctrl, Shift, Num Lock, ...) released in this application's
// windows, to know when keys typed by another program have all arrived.
class KeyReleaseCounter : public QObject {
public:
    KeyReleaseCounter() { QCoreApplication::instance()->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key event reaches the window first and is then handed on to
        // widgets: count it at the window only.
        if (event->type() == QEvent::KeyRelease && qobject_cast<QWindow*>(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Control:
            case Qt::Key_Shift:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
            // Num_Lock is pressed to lock Num Lock before keypad digits.
            case Qt::Key_NumLock: break;
            default:
                if (!key->isAutoRepeat())
                    ++count_;
            }
        }
        return false;
    }

private:
    int count_ = 0;
};

// Num Lock locked on for the display, as a user with a keypad has it.
inline void LockNumLock()
{
    static const QRegularExpression numLock(QStringLiteral("Num Lock:\\s*(on|off)"));
    const QRegularExpressionMatch state =
        numLock.match(QString::fromLatin1(RunTool(QStringLiteral("xset"), {"q"})));
    if (state.hasMatch() && state.captured(1) == QLatin1String("off"))
        RunTool(QStringLiteral("xdotool"), {"key", "Num_Lock"});
}

// Types `keys` (xdotool's names: "2", "KP_2", "ctrl+v") through the X
// server into whatever window has the keyboard focus.
//
// A keypad digit is typed as a user with Num Lock on types it: the bare
// keypad key, with Num Lock locked beforehand. Asked for "KP_3" itself,
// xdotool presses Num_Lock around the key and so toggles the lock; when
// that turns Num Lock off, Qt may take in the change before it matches the
// digit to a shortcut (it looks the key up again in the keyboard's state of
// that moment), find page-down instead, and the digit does nothing. On a
// busy machine it does so often enough to fail a run now and then.
inline void TypeKeys(const QStringList& keys)
{
    // xdotool's names for the keypad keys without Num Lock, 0 to 9.
    static const QStringList bareKeypad{"KP_Insert", "KP_End",   "KP_Down", "KP_Next", "KP_Left",
                                        "KP_Begin",  "KP_Right", "KP_Home", "KP_Up",   "KP_Prior"};
    static const QRegularExpression keypadDigit(QStringLiteral("^KP_([0-9])$"));
    QStringList typed;
    bool keypad = false;
    for (const QString& key : keys) {
        const QRegularExpressionMatch digit = keypadDigit.match(key);
        keypad = keypad || digit.hasMatch();
        typed << (digit.hasMatch() ? bareKeypad[digit.captured(1).toInt()] : key);
    }
    if (keypad)
        LockNumLock();
    RunTool(QStringLiteral("xdotool"), QStringList{"key", "--delay", "40"} + typed);
}

// Types `keys` and waits until this application has received all of them.
inline bool TypeKeysAndWait(const QStringList& keys)
{
    KeyReleaseCounter released;
    TypeKeys(keys);
    return QTest::qWaitFor([&] { return released.Count() >= keys.size(); }, 10000);
}
