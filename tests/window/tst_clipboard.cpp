// Every copy out of the window, read back by another program (xclip) from
// the real X clipboard: a single colour as its text and as
// application/x-color, the primary in the CSS notations, and the scheme in
// each of the tool's forms, compared with what huevora-scheme prints. And
// the way in: a paste from xclip, from the window's own copy, and from an
// owner that never answers, which must not hold the window.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"
#include "SchemeTool.h"
#include "X11Tools.h"

#include "ClipboardRead.h"
#include "UColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace huevora;
using huevora::test::kDarkRedRow;
using huevora::test::kSteelRow;

namespace {

QByteArray ClipboardAs(const QString& target)
{
    return RunTool(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-o"});
}

// QMimeData::setColorData's X11 form: red, green, blue and alpha, each a
// 16-bit channel (8-bit v as v * 257), in the host's byte order.
QByteArray ColorBytes(const QString& code)
{
    const QColor color(code);
    QByteArray bytes;
    for (const int channel : {color.red(), color.green(), color.blue(), 255}) {
        const quint16 value = quint16(channel * 257);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

enum class Way { Keys, DoubleClick, PrimaryAs };

// Where the pasted text comes from.
enum class Source { XclipUtf8, XclipLatin1Only, OwnCopy };

// A clipboard owner that never answers (tests/support), holding the
// clipboard from its start until the end of the test.
class SilentOwner {
public:
    SilentOwner() { process_.start(QStringLiteral(HUEVORA_SILENT_OWNER), {}); }
    ~SilentOwner()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    SilentOwner(const SilentOwner&) = delete;
    SilentOwner& operator=(const SilentOwner&) = delete;

    bool Owns()
    {
        return QTest::qWaitFor([&] { return Output().startsWith("owner\n"); }, 10000);
    }
    // Requests for the clipboard's contents it left unanswered.
    qsizetype Requests() { return Output().count("request\n"); }

private:
    QByteArray Output()
    {
        output_ += process_.readAllStandardOutput();
        return output_;
    }

    QProcess process_;
    QByteArray output_;
};

}  // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Source)

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyOfAColour_data();
    void copyOfAColour();
    void copySchemeAs_data();
    void copySchemeAs();
    void pasteSetsThePrimary_data();
    void pasteSetsThePrimary();
    void everyNotationCopiedPastesBack_data();
    void everyNotationCopiedPastesBack();
    void ownerThatNeverAnswersHoldsNothing();

private:
    std::unique_ptr<TForm1> form_;
};

void ClipboardTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

// A shown, focused window and something else on the clipboard.
void ClipboardTest::init()
{
    form_ = ActiveForm();
    QVERIFY(form_->isActiveWindow());
    QVERIFY(SetClipboardFromOutside("previous contents"));
}

void ClipboardTest::cleanup()
{
    form_.reset();
}

void ClipboardTest::copyOfAColour_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("what");  // keys, label index or notation index
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    // The red row: #FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF.
    QTest::newRow("ctrl+c") << "#FF0000" << Way::Keys << "ctrl+c"
                            << "#FF0000"
                            << "#FF0000";
    QTest::newRow("ctrl+3") << "#FF0000" << Way::Keys << "ctrl+3"
                            << "#FF5500"
                            << "#FF5500";
    QTest::newRow("ctrl+6") << "#FF0000" << Way::Keys << "ctrl+6"
                            << "#FFFFFF"
                            << "#FFFFFF";
    QTest::newRow("double-click on code 4") << "#FF0000" << Way::DoubleClick << "3"
                                            << "#B33B00"
                                            << "#B33B00";
    QTest::newRow("rgb()") << "#336699" << Way::PrimaryAs << "0"
                           << "rgb(51, 102, 153)"
                           << "#336699";
    QTest::newRow("hsl()") << "#336699" << Way::PrimaryAs << "1"
                           << "hsl(210, 50%, 40%)"
                           << "#336699";
    QTest::newRow("hsl() of grey") << "#808080" << Way::PrimaryAs << "1"
                                   << "hsl(0, 0%, 50.2%)"
                                   << "#808080";
    // The worked examples of CSS Color 4's notations for #336699.
    QTest::newRow("hwb()") << "#336699" << Way::PrimaryAs << "2"
                           << "hwb(210 20% 40%)"
                           << "#336699";
    QTest::newRow("lab()") << "#336699" << Way::PrimaryAs << "3"
                           << "lab(41.52% -4.57 -33.49)"
                           << "#336699";
    QTest::newRow("lch()") << "#336699" << Way::PrimaryAs << "4"
                           << "lch(41.52% 33.80 262.23)"
                           << "#336699";
    QTest::newRow("oklab()") << "#336699" << Way::PrimaryAs << "5"
                             << "oklab(49.93% -0.0330 -0.0930)"
                             << "#336699";
    QTest::newRow("color(display-p3)") << "#336699" << Way::PrimaryAs << "7"
                                       << "color(display-p3 0.2499 0.3952 0.5840)"
                                       << "#336699";
    QTest::newRow("oklch() of grey") << "#808080" << Way::PrimaryAs << "6"
                                     << "oklch(59.99% 0 0)"
                                     << "#808080";
    QTest::newRow("oklch() of red") << "#FF0000" << Way::PrimaryAs << "6"
                                    << "oklch(62.80% 0.2577 29.23)"
                                    << "#FF0000";
    QTest::newRow("oklch() of white") << "#FFFFFF" << Way::PrimaryAs << "6"
                                      << "oklch(100.00% 0 0)"
                                      << "#FFFFFF";
}

void ClipboardTest::copyOfAColour()
{
    QFETCH(QString, primary);
    QFETCH(Way, way);
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    form_->SetPrimaryFromCode(primary);
    QCOMPARE(LabelCodes(*form_).first(), primary);
    // A failed copy shows the error display; it is answered and reported.
    QString error;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, error); });

    switch (way) {
    case Way::Keys: TypeKeys({what}); break;
    case Way::DoubleClick:
        QTest::mouseDClick(form_->Labels()[what.toUInt()], Qt::LeftButton);
        break;
    case Way::PrimaryAs: form_->ActionCopyPrimaryAs[what.toUInt()]->trigger(); break;
    }

    // A typed key is handled only when it arrives: wait for its copy, or for
    // the error box it brought, before judging either.
    QTRY_VERIFY_WITH_TIMEOUT(ClipboardFromOutside() == text.toUtf8() || !error.isEmpty(), 10000);
    QCOMPARE(error, QString());
    QCOMPARE(ClipboardFromOutside(), text.toUtf8());
    // Every text target gives the same text, as a copy of text alone did.
    for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain"})
        QCOMPARE(ClipboardAs(QString::fromLatin1(target)), text.toUtf8());
    QCOMPARE(ClipboardAs(QStringLiteral("application/x-color")), ColorBytes(colour));
    // A copy changes no colour.
    QCOMPARE(LabelCodes(*form_).first(), primary);
}

void ClipboardTest::copySchemeAs_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<int>("format");  // index in "Copy scheme as"
    QTest::addColumn<QStringList>("tool");
    QTest::newRow("Codes") << "#FF0000" << 0 << QStringList{"--format=plain"};
    QTest::newRow("CSS custom properties") << "#336699" << 1 << QStringList{"--format=css"};
    QTest::newRow("JSON") << "#808080" << 2 << QStringList{"--format=json", "--contrast"};
    QTest::newRow("GIMP palette") << "#33CCCB" << 3 << QStringList{"--format=gpl"};
}

void ClipboardTest::copySchemeAs()
{
    QFETCH(QString, primary);
    QFETCH(int, format);
    QFETCH(QStringList, tool);
    form_->SetPrimaryFromCode(primary);
    const QByteArray expected = SchemeToolOutput(tool << primary);

    QString error;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, error); });

    form_->ActionCopySchemeAs[std::size_t(format)]->trigger();

    QCOMPARE(error, QString());
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), expected, 10000);
}

void ClipboardTest::pasteSetsThePrimary_data()
{
    QTest::addColumn<Source>("source");
    QTest::newRow("xclip, UTF8_STRING") << Source::XclipUtf8;
    // An owner that offers no UTF8_STRING is asked for STRING (Latin-1).
    QTest::newRow("xclip, STRING only") << Source::XclipLatin1Only;
    // The window's own copy is read from Qt's clipboard, asking nobody.
    QTest::newRow("the window's own copy") << Source::OwnCopy;
}

void ClipboardTest::pasteSetsThePrimary()
{
    QFETCH(Source, source);
    switch (source) {
    case Source::XclipUtf8: QVERIFY(SetClipboardFromOutside("\t#336699\n")); break;
    case Source::XclipLatin1Only:
        QVERIFY(SetClipboardFromOutside("#336699 ", QStringLiteral("STRING")));
        break;
    case Source::OwnCopy:
        form_->SetPrimaryFromCode(QStringLiteral("#336699"));
        TypeKeys({"ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), QByteArray("#336699"), 10000);
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        break;
    }
    form_->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });

    TypeKeys({"ctrl+v"});

    QTRY_COMPARE_WITH_TIMEOUT(LabelCodes(*form_), Codes(kSteelRow), 10000);
    QCOMPARE(noBox.Count(), 0);
}

void ClipboardTest::everyNotationCopiedPastesBack_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<int>("notation");  // index in "Copy primary color as"
    const char* names[] = {"rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch", "display-p3"};
    for (const char* primary : {"#336699", "#C0FFEE", "#0A0B0C", "#80FF01"})
        for (int k = 0; k < 8; ++k)
            QTest::addRow("%s %s", names[k], primary) << QString::fromLatin1(primary) << k;
}

// "Copy primary color as" then Ctrl+V, through the real clipboard: each
// notation's text brings back the very colour it was copied from.
void ClipboardTest::everyNotationCopiedPastesBack()
{
    QFETCH(QString, primary);
    QFETCH(int, notation);
    form_->SetPrimaryFromCode(primary);
    form_->ActionCopyPrimaryAs[std::size_t(notation)]->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(ClipboardFromOutside() != "previous contents", 10000);
    form_->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });

    TypeKeys({"ctrl+v"});

    QTRY_COMPARE_WITH_TIMEOUT(LabelCodes(*form_).first(), primary, 10000);
    QCOMPARE(noBox.Count(), 0);
}

// Ctrl+V with a clipboard owner that never answers: the window goes on
// taking commands while the paste waits, a second Ctrl+V meanwhile asks
// nobody again, and the paste's end changes nothing.
void ClipboardTest::ownerThatNeverAnswersHoldsNothing()
{
    form_->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    SilentOwner owner;
    QVERIFY(owner.Owns());
    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });
    const ClipboardRead& reader = ClipboardReaderOf(*form_);

    TypeKeys({"ctrl+v", "ctrl+v", "2"});

    // Swatch 2 promoted: seen while the paste still waits for its answer.
    QTRY_COMPARE_WITH_TIMEOUT(LabelCodes(*form_), Codes(kDarkRedRow), 10000);
    QVERIFY(reader.IsPending());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.IsPending(), 10000);
    QCOMPARE(LabelCodes(*form_), Codes(kDarkRedRow));
    QCOMPARE(noBox.Count(), 0);
    QCOMPARE(owner.Requests(), 1);

    // The window still pastes once a text is there.
    QVERIFY(SetClipboardFromOutside("#336699"));
    TypeKeys({"ctrl+v"});
    QTRY_COMPARE_WITH_TIMEOUT(LabelCodes(*form_), Codes(kSteelRow), 10000);
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
