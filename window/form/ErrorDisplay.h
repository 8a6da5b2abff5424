// The one way the window reports a failed command.
#pragma once

#include <exception>
#include <string_view>

class QWidget;

namespace huevora {

// Modal box titled "Huevora" with the stop icon and a single OK button; the
// text is the message with the usual closing full stop (MessageWithFullStop).
// message: UTF-8.
void ShowErrorMessage(QWidget* parent, std::string_view message);

// The box for `error`. A code that could not be read is quoted as
// huevora-scheme quotes it (ComplaintText), however long: a control or an
// invisible character would otherwise act on the text or hide in it (a NUL
// would end it there).
void ShowError(QWidget* parent, const std::exception& error);

}  // namespace huevora
