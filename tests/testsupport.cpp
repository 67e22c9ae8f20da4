/*
 * Gives the tests a temporary program folder, file access, a before-and-after comparison of
 * folders, a wait for a started server, and checks on printed PDFs and on message texts. The
 * folder object passes its location on through environment variables. A folder comparison takes
 * one listing before an action and one after it, each mapping relative paths to stamps, and then
 * names the differences. The PDF checks run the external pdftotext and work on its standard
 * output. Apart from the fixture check, which ends the program, failures come back as a false,
 * empty or marked result that the caller must test.
 */
#include "testsupport.h"
#include "taalsupport.h"

#include "platform/faults.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

namespace qortest {

ProgramFolder::ProgramFolder()
{
    // Every store a test opens can be made to fail on request.
    qor::faults::routeStoresThroughSeam();
    qor::faults::clear();
    qputenv("QOR_PROGRAMMAPAD", m_dir.path().toLocal8Bit());
    // Only the name of the work folder is set here; this constructor does not create the folder.
    qputenv("QOR_WORKDIR", (m_dir.path() + QStringLiteral("/c_temp")).toLocal8Bit());
}

// This body runs before m_dir is destroyed, so the variables are gone before the folder is. They
// are unset, not put back to earlier values, so two of these objects should not overlap in time.
ProgramFolder::~ProgramFolder()
{
    qunsetenv("QOR_PROGRAMMAPAD");
    qunsetenv("QOR_WORKDIR");
}

// Accepts paths written with backslashes and a leading separator: "\temp\rest.txt" becomes
// "<folder>/temp/rest.txt".
QString ProgramFolder::file(const QString &relative) const
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return m_dir.path() + QLatin1Char('/') + rel;
}

// qFatal ends the whole program, whereas a QVERIFY in a helper returns only from that helper and
// lets the test run on with a broken fixture.
void fixture(bool ok, const QString &why)
{
    if (!ok)
        qFatal("fixture write failed: %s", qPrintable(why));
}

bool wachtOpPoort(int poort, QProcess &proces)
{
    QElapsedTimer klok;
    klok.start();
    // The limit is tested only at the start of a round. A round can take 500 ms of connecting and
    // 100 ms of sleep, so the wait may run slightly past 15 s.
    while (klok.elapsed() < 15000) {
        if (proces.state() != QProcess::Running)
            return false;
        // Each attempt gets a fresh socket. The one that succeeds is closed on return, so the
        // server sees a connection that sends nothing.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(poort));
        if (s.waitForConnected(500))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString bestandsstempel(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The nanoseconds are padded to nine digits, so 5 ns after second 1000 reads "1000.000000005"
    // and cannot be mistaken for a larger fraction.
    return QStringLiteral("%1 %2 %3.%4")
        .arg(qlonglong(st.st_size))
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_mtim.tv_sec))
        .arg(qlonglong(st.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
}

QMap<QString, QString> mapStand(const QString &map)
{
    QMap<QString, QString> stand;
    // Only files are listed, so making or removing an empty folder leaves no trace in the result.
    QDirIterator it(map, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        if (pad.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive) || pad.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive))
            continue;
        stand.insert(QDir(map).relativeFilePath(pad), bestandsstempel(pad));
    }
    return stand;
}

// Both maps are sorted by path, so the order is fixed: removed and written files mixed in path
// order, then the new ones. A renamed file appears twice, as removed and as made.
QStringList standVerschil(const QMap<QString, QString> &voor, const QMap<QString, QString> &na)
{
    QStringList v;
    for (auto it = voor.cbegin(); it != voor.cend(); ++it)
        if (!na.contains(it.key()))
            v << QStringLiteral("removed ") + it.key();
        else if (na.value(it.key()) != it.value())
            v << QStringLiteral("written ") + it.key();
    for (auto it = na.cbegin(); it != na.cend(); ++it)
        if (!voor.contains(it.key()))
            v << QStringLiteral("made ") + it.key();
    return v;
}

QString pdfTekst(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QString();
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False when the program did not start as well as after 30 s, so an empty text does not tell a
    // failure from a PDF without words.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList buitenDrukgebied(const QString &pdf, double rand)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Failures are returned as entries in angle brackets, so a test that expects an empty list
    // cannot pass on a PDF that was not examined.
    if (pdftotext.isEmpty())
        return {QStringLiteral("<pdftotext ontbreekt>")};
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<%1 niet gelezen>").arg(pdf)};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Word coordinates may carry a minus sign, because a word can start left of or above the
    // paper; page sizes may not.
    static const QRegularExpression pagina(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression woord(QStringLiteral(
        "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    QStringList buiten;
    int nummer = 0;
    qsizetype van = 0;
    for (auto it = pagina.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        ++nummer;
        const double breedte = m.captured(1).toDouble(), hoogte = m.captured(2).toDouble();
        // Limits the search to the words of this page, since their boxes are measured on its own
        // paper size. Without a closing tag the rest of the output is taken.
        const qsizetype einde = html.indexOf(QStringLiteral("</page>"), m.capturedEnd());
        van = m.capturedEnd();
        const QString inhoud = html.mid(van, einde < 0 ? -1 : einde - van);
        // Half a point of slack for the rounding of the measures.
        for (auto w = woord.globalMatch(inhoud); w.hasNext();) {
            const auto x = w.next();
            const QRectF vak(QPointF(x.captured(1).toDouble(), x.captured(2).toDouble()),
                             QPointF(x.captured(3).toDouble(), x.captured(4).toDouble()));
            // With a margin of 12 on a page 595 points wide, a word passes from 11.5 up to and
            // including 583.5.
            if (vak.left() < rand - 0.5 || vak.top() < rand - 0.5 || vak.right() > breedte - rand + 0.5
                || vak.bottom() > hoogte - rand + 0.5)
                buiten << QStringLiteral("%1 blz %2: \"%3\" %4,%5-%6,%7 op %8x%9")
                              .arg(QFileInfo(pdf).fileName())
                              .arg(nummer)
                              .arg(x.captured(5))
                              .arg(vak.left())
                              .arg(vak.top())
                              .arg(vak.right())
                              .arg(vak.bottom())
                              .arg(breedte)
                              .arg(hoogte);
        }
    }
    // Also catches output in which the page pattern matched nothing, which would otherwise look
    // like a clean result.
    if (nummer == 0)
        buiten << QStringLiteral("<%1 heeft geen bladzijden>").arg(pdf);
    return buiten;
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    // The result of mkpath is not tested here; a folder that could not be made shows up as a
    // failing open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QStringList engelseWoorden(const QString &tekst)
{
    // Words of libraries' failure texts that Dutch does not use.
    static const QSet<QString> engels = {
        QStringLiteral("the"),        QStringLiteral("not"),        QStringLiteral("failed"),
        QStringLiteral("failure"),    QStringLiteral("could"),      QStringLiteral("couldn"),
        QStringLiteral("unable"),     QStringLiteral("error"),      QStringLiteral("denied"),
        QStringLiteral("timeout"),    QStringLiteral("timed"),      QStringLiteral("connect"),
        QStringLiteral("connection"), QStringLiteral("peer"),       QStringLiteral("certificate"),
        QStringLiteral("such"),       QStringLiteral("file"),       QStringLiteral("directory"),
        QStringLiteral("does"),       QStringLiteral("exist"),      QStringLiteral("object"),
        QStringLiteral("archive"),    QStringLiteral("temporary"),  QStringLiteral("problem"),
        QStringLiteral("with"),       QStringLiteral("after"),      QStringLiteral("remote"),
        QStringLiteral("login"),      QStringLiteral("access"),     QStringLiteral("refused"),
        QStringLiteral("resolve"),    QStringLiteral("host"),       QStringLiteral("path"),
        QStringLiteral("space"),      QStringLiteral("left"),       QStringLiteral("device"),
        QStringLiteral("permission"), QStringLiteral("unknown"),    QStringLiteral("invalid"),
        QStringLiteral("memory"),     QStringLiteral("found"),      QStringLiteral("operation"),
        QStringLiteral("cannot"),     QStringLiteral("can"),        QStringLiteral("write"),
        QStringLiteral("read"),       QStringLiteral("writing"),    QStringLiteral("reading"),
        QStringLiteral("create"),     QStringLiteral("empty"),      QStringLiteral("while"),
        QStringLiteral("unsupported"), QStringLiteral("local"),
        QStringLiteral("issuer"),     QStringLiteral("verify"),     QStringLiteral("key"),
        QStringLiteral("or"),         QStringLiteral("and"),        QStringLiteral("to"),
        QStringLiteral("from"),       QStringLiteral("no"),
    };
    QStringList gevonden;
    // Words are runs of unaccented letters, compared whole and in lower case, so entries in the
    // set must be lower case too. "Couldn't connect to server" splits at the apostrophe and yields
    // "couldn", "connect" and "to"; "t" and "server" are not in the set.
    static const QRegularExpression woord(QStringLiteral("[A-Za-z]+"));
    for (auto it = woord.globalMatch(tekst); it.hasNext();) {
        const QString w = it.next().captured().toLower();
        // Each word is reported once, in order of first appearance.
        if (engels.contains(w) && !gevonden.contains(w))
            gevonden << w;
    }
    return gevonden;
}

} // namespace qortest
