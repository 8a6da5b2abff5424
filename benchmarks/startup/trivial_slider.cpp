// The floor for a slider key's way to the screen: a Qt Widgets window with one
// slider, focused, whose value a label shows. Whatever Huevora's windows take
// above this is their own.

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Trivial slider"));
    auto* layout = new QVBoxLayout(&window);
    auto* slider = new QSlider(Qt::Horizontal, &window);
    slider->setRange(0, 255);
    auto* label = new QLabel(QStringLiteral("0"), &window);
    layout->addWidget(slider);
    layout->addWidget(label);
    QObject::connect(slider, &QSlider::valueChanged, label,
                     [label](int value) { label->setText(QString::number(value)); });
    window.resize(320, 80);
    slider->setFocus();
    window.show();
    return QApplication::exec();
}
