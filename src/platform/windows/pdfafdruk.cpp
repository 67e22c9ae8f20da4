#include "platform/windows/pdfafdruk.h"

#include "platform/faults.h"
#include "platform/windows/pageprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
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
    // The document is a PDF file already: it goes to paper or nowhere.
    const QString naam = printer().gekozenPrinter();
    const QString bewaard = QStringLiteral(" Het document staat als PDF-bestand in ") + QDir::toNativeSeparators(pdf)
        + QLatin1Char('.');
    if (naam.isEmpty())
        return mislukt(fout, QStringLiteral("Er is geen printer gekozen.") + bewaard
                                 + QStringLiteral(" Kies een printer met \"Printer kiezen\" om het af te drukken."));
    if (!printerstelsel().printers().contains(naam))
        return mislukt(fout, QStringLiteral("De gekozen printer \"") + naam
                                 + QStringLiteral("\" is niet (meer) beschikbaar.") + bewaard
                                 + QStringLiteral(" Kies een andere printer met \"Printer kiezen\"."));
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
    std::unique_ptr<QPagedPaintDevice> apparaat =
        faults::allowed(faults::Writer::Printer, 1) == 1
            ? printerstelsel().apparaat(naam, QFileInfo(pdf).completeBaseName(), 1)
            : nullptr;
    bool ok = false;
    QPainter painter;
    if (apparaat) {
        apparaat->setPageSize(QPageSize(QPageSize::A4));
        if (painter.begin(apparaat.get())) {
            ok = true;
            const QRect blad(QPoint(0, 0), apparaat->pageLayout().fullRectPixels(apparaat->logicalDpiX()).size());
            for (qsizetype i = 0; i < bladen.size(); ++i) {
                if (i > 0)
                    ok = apparaat->newPage() && ok;
                const QImage beeld(map.filePath(bladen.at(i)));
                const QSize maat = beeld.size().scaled(blad.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRect(blad.topLeft(), maat), beeld);
            }
            ok = painter.end() && ok;
        }
    }
    if (!ok)
        return mislukt(fout, QStringLiteral("De printer \"") + naam + QStringLiteral("\" heeft het document ")
                                 + QFileInfo(pdf).fileName() + QStringLiteral(" niet aangenomen.") + bewaard
                                 + QStringLiteral(" Controleer de printer en druk opnieuw af."));
    return true;
}

} // namespace qor
