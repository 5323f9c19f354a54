#pragma once

#include <QString>

#include <functional>

namespace notaline {

// How the window tells the user that a task is done. The program shows a
// message box; tests put a recorder in its place.
using ReportDisplay = std::function<void(const QString& text)>;

// An application-modal box with the title "Notaline", no icon and one OK
// button; returns when the user has closed it.
void ShowReportBox(const QString& text);

}  // namespace notaline
