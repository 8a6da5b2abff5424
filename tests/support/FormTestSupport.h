// Shared by the window's tests: a shown main window, and a stand-in for the
// browser that records the addresses the window asks to open.
#pragma once

#include "UColorPicker.h"

#include <QList>
#include <QObject>
#include <QTest>
#include <QUrl>

#include <memory>

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void open(const QUrl& url) { Urls << url; }
};

inline std::unique_ptr<TForm1> ShownForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("main window not exposed");
    return form;
}
