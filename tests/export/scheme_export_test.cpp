// "Export scheme as...": each format's file byte for byte against what
// huevora-scheme prints (run as another process), the format picked by the
// dialog's filter or by the typed extension, and targets that cannot be
// written, on the real file system.
//
// Run as root, the test first becomes the unprivileged user 65534, so that
// a folder without write permission refuses it as it refuses a user.
#include "FileContents.h"
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "SchemeTool.h"

#include "SchemeExport.h"
#include "UColorPicker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kCss = QStringLiteral("CSS (*.css)");
const QString kJson = QStringLiteral("JSON (*.json)");
const QString kGpl = QStringLiteral("GIMP palette (*.gpl)");
const QString kHtml = QStringLiteral("HTML page (*.html *.htm)");

// What the tool prints for `code` in the format the file should have.
QByteArray ToolBytes(const QString& format, const QString& code)
{
    QStringList arguments{QStringLiteral("--format=") + format};
    if (format == QStringLiteral("json"))
        arguments << QStringLiteral("--contrast");
    return SchemeToolOutput(arguments << code);
}

struct Export {
    QStringList filters;  // what the dialog offered
    QString error;        // what the error display showed, if anything
};

// Runs "Export scheme as..." with the user choosing `filter` and typing
// `path` in the dialog.
Export RunExport(TForm1& form, const QString& filter, const QString& path)
{
    Export result;
    form.ExecSaveDialog = [&](QFileDialog& dialog) {
        result.filters = dialog.nameFilters();
        dialog.selectNameFilter(filter);
        return path;
    };
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, result.error); });
    form.ExportSchemeClick();
    // The error box comes once the write has ended.
    if (!ExportsEnded(form))
        result.error = QStringLiteral("the export did not end");
    return result;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

class SchemeExportTest : public QObject {
    Q_OBJECT
private slots:
    void formatOfTheFilter_data();
    void formatOfTheFilter();
    void formatOfTheExtension_data();
    void formatOfTheExtension();
    void htmlIsThePageOfTheHtmlExport();
    void cancelWritesNothing();
    void targetThatCannotBeWritten_data();
    void targetThatCannotBeWritten();
};

void SchemeExportTest::formatOfTheFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("code");
    // A name without an extension gets the filter's first one.
    QTest::newRow("css") << kCss << "scheme"
                         << "scheme.css"
                         << "css"
                         << "#FF0000";
    QTest::newRow("json") << kJson << "scheme"
                          << "scheme.json"
                          << "json"
                          << "#336699";
    QTest::newRow("gpl") << kGpl << "scheme"
                         << "scheme.gpl"
                         << "gpl"
                         << "#808080";
    QTest::newRow("html") << kHtml << "scheme"
                          << "scheme.html"
                          << "html"
                          << "#336699";
    // Its own extension is kept.
    QTest::newRow("css, named") << kCss << "site.css"
                                << "site.css"
                                << "css"
                                << "#FFFFFF";
}

void SchemeExportTest::formatOfTheFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, format);
    QFETCH(QString, code);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TForm1 form;
    form.SetPrimaryFromCode(code);

    const Export result = RunExport(form, filter, dir.filePath(typed));

    QCOMPARE(result.error, QString());
    QCOMPARE(result.filters, (QStringList{kCss, kJson, kGpl, kHtml}));
    QCOMPARE(Entries(dir.path()), QStringList{saved});
    QCOMPARE(ReadFile(dir.filePath(saved)), ToolBytes(format, code));
    QCOMPARE(form.SaveDialog2->acceptMode(), QFileDialog::AcceptSave);
}

void SchemeExportTest::formatOfTheExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("format");
    QTest::newRow(".JSON under CSS") << kCss << "scheme.JSON"
                                     << "json";
    QTest::newRow(".gpl under HTML") << kHtml << "palette.gpl"
                                     << "gpl";
    QTest::newRow(".HTM under JSON") << kJson << "page.HTM"
                                     << "html";
    QTest::newRow(".Css under GIMP palette") << kGpl << "style.Css"
                                             << "css";
    // An extension that names no format: the filter's format, name as typed.
    QTest::newRow(".txt under GIMP palette") << kGpl << "colors.txt"
                                             << "gpl";
}

void SchemeExportTest::formatOfTheExtension()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TForm1 form;
    form.SetPrimaryFromCode(QStringLiteral("#FF0000"));

    const Export result = RunExport(form, filter, dir.filePath(typed));

    QCOMPARE(result.error, QString());
    QCOMPARE(Entries(dir.path()), QStringList{typed});
    QCOMPARE(ReadFile(dir.filePath(typed)), ToolBytes(format, QStringLiteral("#FF0000")));
}

// The page is the one "Export colors to HTML file" writes, byte for byte.
void SchemeExportTest::htmlIsThePageOfTheHtmlExport()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TForm1 form;
    form.SetPrimaryFromCode(QStringLiteral("#33CCCB"));
    QCOMPARE(RunExport(form, kHtml, dir.filePath(QStringLiteral("scheme.htm"))).error, QString());
    form.ExecSaveDialog = [&](QFileDialog&) { return dir.filePath(QStringLiteral("colors.html")); };
    form.M16Click();
    QVERIFY(ExportsEnded(form));
    QCOMPARE(ReadFile(dir.filePath(QStringLiteral("scheme.htm"))),
             ReadFile(dir.filePath(QStringLiteral("colors.html"))));
}

void SchemeExportTest::cancelWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TForm1 form;
    const Export result = RunExport(form, kCss, QString());
    QCOMPARE(result.error, QString());
    QCOMPARE(Entries(dir.path()), QStringList());
}

// The same refusals, with the same texts, as "Export colors to HTML file".
void SchemeExportTest::targetThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("named pipe nobody reads") << true;
    QTest::newRow("folder without write permission") << false;
}

void SchemeExportTest::targetThatCannotBeWritten()
{
    QFETCH(bool, pipe);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/scheme.html");
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QStringList before = Entries(folder);
    TForm1 form;

    const Export result = RunExport(form, kHtml, path);

    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(result.error, QStringLiteral("Cannot create file ") + path + QLatin1Char('.'));
    QCOMPARE(Entries(folder), before);
}

int main(int argc, char** argv)
{
    // Root ignores file modes: become somebody they apply to, before Qt
    // starts.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::perror("cannot drop privileges");
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    // The window's palette lists go to a folder of the test's own (the
    // user's home may not be this user's), so that no report about them
    // comes while an export is waited for.
    QTemporaryDir data;
    if (!data.isValid())
        return EXIT_FAILURE;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    SchemeExportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scheme_export_test.moc"
