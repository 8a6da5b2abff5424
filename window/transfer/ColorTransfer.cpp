#include "ColorTransfer.h"

#include "QtColor.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <algorithm>

#include <string>
#include <utility>

namespace huevora {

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

TRGBColor CodeColor(const QString& code)
{
    return HtmlToRgb(code.toStdString());
}

std::optional<CssReadResult> ReadPastedColor(const QString& text)
{
    const std::optional<QString> code = PastedCode(text);
    if (!code)
        return std::nullopt;
    return ReadCssColor(code->toStdString());
}

TColor PastedColor(const QString& text)
{
    std::optional<CssReadResult> read = ReadPastedColor(text);
    if (!read)
        return ReadCssColorOrThrow({});
    if (read->error)
        throw std::move(*read->error);
    return read->color;
}

void CopyColorText(const QString& text, TColor color)
{
    auto* data = new QMimeData;
    // setText offers text/plain, and on X11 also UTF8_STRING, STRING and
    // TEXT, so what a text copy gave before is given still.
    data->setText(text);
    data->setColorData(ToQColor(color));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void CopyColorCode(const QString& code)
{
    TColor color = 0;
    if (ReadSixDigitCode(code.toStdString(), color)) {
        CopyColorText(code, color);
        return;
    }
    // Not a code (nothing in the row shows one): the text alone.
    QGuiApplication::clipboard()->setText(code, QClipboard::Clipboard);
}

namespace {

// Text the drag carries as such. QMimeData::hasText() also says yes to a
// bare file or web link, which is no colour: a dropped file is refused, not
// read as a code and reported as a bad one.
bool CarriesText(const QMimeData& data)
{
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format.startsWith(QLatin1String("text/plain"));
    });
}

}  // namespace

bool CarriesColor(const QMimeData& data)
{
    return data.hasColor() || CarriesText(data);
}

std::optional<QString> DroppedCode(const QMimeData& data)
{
    // The colour itself is exact; a text beside it is often only a name.
    if (data.hasColor()) {
        const QColor color = qvariant_cast<QColor>(data.colorData());
        if (color.isValid())
            return color.name(QColor::HexRgb).toUpper();
    }
    if (CarriesText(data))
        return PastedCode(data.text());
    return std::nullopt;
}

}  // namespace huevora
