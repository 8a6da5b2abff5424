// The floor for Huevora's start-up: a Qt Widgets window of the same size and
// the same kinds of parts (a 648x404 client below a menu bar, a status bar,
// three sliders and seven coloured frames) and nothing else. Whatever the
// real window costs above this is Huevora's own.

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>

namespace {

constexpr int kClientWidth = 648;
constexpr int kClientHeight = 404;  // below the menu bar, status bar included
constexpr int kStatusBarHeight = 19;

QFrame* MakeFrame(QWidget* parent, const QRect& geometry, const QColor& colour)
{
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::Box);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    // The same pixel-sized font, so the menu bar and the window are as high.
    QFont font = window.font();
    font.setPixelSize(11);
    window.setFont(font);

    auto* client = new QWidget(&window);
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    window.setCentralWidget(client);

    // Two menus with a few entries, as many as the real bar holds.
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open"));
    file->addAction(QStringLiteral("Exit"));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));

    for (int i = 0; i < 3; ++i) {
        auto* slider = new QSlider(Qt::Horizontal, client);
        slider->setGeometry(112, 16 + 32 * i, 429, 24);
        slider->setRange(0, 255);
    }
    MakeFrame(client, QRect(16, 16, 80, 88), QColor(0x33, 0x66, 0x99));
    for (int i = 0; i < 6; ++i)
        MakeFrame(client, QRect(16 + 104 * i, 160, 96, 160), QColor::fromHsv(60 * i, 160, 200));

    QStatusBar* bar = window.statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);

    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    return QApplication::exec();
}
