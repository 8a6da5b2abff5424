/*
 * Shows an error message in a modal box and returns once the user has dismissed it.
 */
#include "ErrorDisplay.h"

#include "huevora/colour.h"

#include <QMessageBox>
#include <QString>

namespace huevora {

void ShowErrorMessage(QWidget* parent, std::string_view message)
{
    const std::string text = MessageWithFullStop(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Huevora"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, parent);
    // Otherwise Qt could take a message containing markup for rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace huevora
