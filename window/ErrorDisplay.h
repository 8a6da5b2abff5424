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

inline void ShowError(QWidget* parent, const std::exception& error)
{
    ShowErrorMessage(parent, error.what());
}

}  // namespace huevora
