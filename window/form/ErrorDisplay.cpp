/*
 * Shows a failure in a modal box: ShowError picks the wording by the exception's type and hands it
 * to ShowErrorMessage, which returns once the user has closed the box.
 */
#include "ErrorDisplay.h"

#include "ProgramInfo.h"
#include "huevora/colour.h"

#include <QMessageBox>
#include <QString>

namespace huevora {

void ShowErrorMessage(QWidget* parent, std::string_view message)
{
    const std::string text = MessageWithFullStop(message);
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kProgramName),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, parent);
    // Without this, a message that holds markup could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowError(QWidget* parent, const std::exception& error)
{
    if (const auto* badCode = dynamic_cast<const EConvertError*>(&error))
        ShowErrorMessage(parent, ComplaintText(*badCode));
    else
        ShowErrorMessage(parent, error.what());
}

}  // namespace huevora
