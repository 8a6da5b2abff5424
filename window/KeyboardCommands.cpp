#include "KeyboardCommands.h"

#include "UColorPicker.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

#include <functional>

namespace huevora {

namespace {

// One key, one command: a held key does not repeat a promotion or a paste
// (a paste with a bad code would stack error boxes).
void AddKey(TForm1& form, const QKeySequence& key, std::function<void(TForm1&)> command)
{
    auto* shortcut = new QShortcut(key, &form);
    // The main window and everything in it, sliders and button included:
    // none of them takes the digits or Ctrl with a digit, C or V.
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &form, [&form, command = std::move(command)] {
        if (WindowTakesCommands(form))
            command(form);
    });
}

// The controls are looked up when the key is pressed, not when it is
// installed, so the keys always act on what the window shows.
void CopyCode(TForm1& form, std::size_t index)
{
    form.LabelDblClick(form.Labels()[index]);
}

void Promote(TForm1& form, std::size_t index)
{
    form.ShapeToPrimary(form.Shapes()[index]);
}

}  // namespace

bool WindowTakesCommands(const TForm1& form)
{
    return QApplication::activeModalWidget() == nullptr && !form.IsPicking();
}

std::optional<QString> PastedCode(const QString& clipboardText)
{
    const QString trimmed = clipboardText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // What is left goes into the box, which keeps its first 255 characters.
    // No code is that long: such a paste is reported as not a valid code,
    // quoting no more than the box would have held, and changes nothing.
    return trimmed.left(kTypedCodeMaxLength);
}

void PasteCode(TForm1& form)
{
    // Non-text contents (an image, a file list without a text form) read as
    // empty text.
    const std::optional<QString> code =
        PastedCode(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    if (code)
        form.SetPrimaryFromCode(*code);
}

void InstallKeyboardCommands(TForm1& form)
{
    AddKey(form, QKeySequence(Qt::CTRL | Qt::Key_C), [](TForm1& f) { CopyCode(f, 0); });
    AddKey(form, QKeySequence(Qt::CTRL | Qt::Key_V), PasteCode);
    for (std::size_t index = 0; index < 6; ++index) {
        const auto digit = Qt::Key(Qt::Key_1 + int(index));
        AddKey(form, QKeySequence(Qt::CTRL | digit), [index](TForm1& f) { CopyCode(f, index); });
        // Swatch 1 is the primary itself: there is nothing to promote.
        if (index == 0)
            continue;
        const auto promote = [index](TForm1& f) { Promote(f, index); };
        AddKey(form, QKeySequence(digit), promote);
        AddKey(form, QKeySequence(Qt::KeypadModifier | digit), promote);
    }
}

}  // namespace huevora
