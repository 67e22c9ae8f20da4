#include "platform/windows/pdfafdruk.h"

#include "platform/windows/pageprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qor {

namespace {

bool mislukt(QString *fout, const QString &waarom)
{
    if (fout)
        *fout = waarom;
    return false;
}

} // namespace

bool pdfAfdrukken(const QString &pdf, QString *fout)
{
    if (!QFileInfo(pdf).isFile())
        return mislukt(fout, QStringLiteral("Het bestand ") + pdf + QStringLiteral(" bestaat niet."));
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (renderer.isEmpty())
        return mislukt(fout, QStringLiteral("Het programma pdftoppm (poppler-utils) is niet geïnstalleerd."));
    QTemporaryDir map;
    if (!map.isValid())
        return mislukt(fout, QStringLiteral("Geen tijdelijke map voor de bladzijden."));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The file name is an argument of its own, never part of a command line.
    p.start(renderer, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf,
                       map.filePath(QStringLiteral("blad"))});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        return mislukt(fout, QStringLiteral("Het PDF-bestand ") + QFileInfo(pdf).fileName()
                                 + QStringLiteral(" kan niet worden gelezen."));
    }
    const QStringList bladen =
        QDir(map.path()).entryList({QStringLiteral("blad*.png")}, QDir::Files, QDir::Name);
    if (bladen.isEmpty())
        return mislukt(fout, QStringLiteral("Het PDF-bestand ") + QFileInfo(pdf).fileName()
                                 + QStringLiteral(" heeft geen bladzijden."));
    PagePrinter &pr = printer();
    pr.setDocumentName(QFileInfo(pdf).completeBaseName());
    for (qsizetype i = 0; i < bladen.size(); ++i) {
        if (i > 0)
            pr.newPage();
        pr.image(0, 0, pr.pageWidth(), pr.pageHeight(), QImage(map.filePath(bladen.at(i))));
    }
    if (!pr.endDoc())
        return mislukt(fout, QStringLiteral("Het document ") + QFileInfo(pdf).fileName()
                                 + QStringLiteral(" is niet afgedrukt."));
    return true;
}

} // namespace qor
