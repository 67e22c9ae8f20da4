#include "race_setup/windows/losplaats.h"

#include "core/coordinaten.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/distance.h"
#include "race_setup/koppelingen.h"
#include "race_setup/releasesites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {

// The scheme and host of the web map service: the setting "Kaartdienst" of
// [Instellingen], by default the service the program always used.
QString kaartdienst()
{
    const QString adres = leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Kaartdienst")).trimmed();
    return adres.isEmpty() ? QStringLiteral("https://www.google.com") : adres;
}

} // namespace

QString Losplaats::kaartadres(const QString &noord, const QString &oost)
{
    QString n = noord;
    QString o = oost;
    QString breedte = graden(n);
    QString lengte = graden(o);
    const int kb = breedte.indexOf(QLatin1Char(','));
    if (kb >= 0)
        breedte[kb] = QLatin1Char('.');
    const int kl = lengte.indexOf(QLatin1Char(','));
    if (kl >= 0)
        lengte[kl] = QLatin1Char('.');
    QString basis = kaartdienst();
    while (basis.endsWith(QLatin1Char('/')))
        basis.chop(1);
    return basis + QStringLiteral("/maps?&z=15&q=") + breedte + QLatin1Char(',') + lengte;
}

QUrl Losplaats::kaartzoeken(const QString &zoektekst)
{
    QUrl adres(kaartdienst().trimmed());
    if (adres.scheme() != QLatin1String("http") && adres.scheme() != QLatin1String("https"))
        return {};
    QString pad = adres.path();
    while (pad.endsWith(QLatin1Char('/')))
        pad.chop(1);
    adres.setPath(pad + QStringLiteral("/maps"));
    // Everything but the separators "," and "+" is percent-encoded, so that a
    // typed text can never add a parameter or end the query.
    adres.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(zoektekst, ",+")),
                   QUrl::StrictMode);
    return adres;
}

Losplaats::Losplaats(QWidget *parent)
    : QorDialog(QStringLiteral("Losplaats"), parent)
{
    setWindowTitle(QStringLiteral("Losplaatsen"));

    if (!losplaats::geladen())
        losplaats::laden();
    Grid &flexlos = losplaats::tabel();
    if (!flexlos.unreadableFile().isEmpty())
        nietGelezenMelden(QStringLiteral("Het bestand met losplaatsen"), flexlos.unreadableFile());

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("flexlos"));
    m_view->setGrid(&flexlos);
    m_view->setRowSelection(true);
    m_view->setSortOnHeaderClick(true);
    m_view->setWeigeringTerugzetten(true);
    connect(m_view, &GridView::cellEdited, this, &Losplaats::bewerkt);
    // A site added, typed, deleted or read from a ".LP" file is stored at
    // once (a value refused is put back first).
    bewaartDirect([this] { return bewaren(); });
    werkVolgen(m_view);

    struct Knop {
        const char *naam;
        const char *tekst;
        void (Losplaats::*actie)();
    };
    const Knop knoppen[] = {
        {"Command1", "Losplaats toevoegen", &Losplaats::toevoegen},
        {"Command2", "Losplaats verwijderen", &Losplaats::verwijderen},
        {"Command4", "Losplaatsen bestand importeren", &Losplaats::importeren},
        {"Command7", "Losplaatsen bestand exporteren", &Losplaats::exporteren},
        {"Command5", "Losplaatsen printen", &Losplaats::printen},
        {"Command6", "Kaart losplaats tonen", &Losplaats::kaartTonen},
        {"Command3", "OK / Doorgaan", &Losplaats::ok},
    };
    auto *rij = new QHBoxLayout;
    for (const Knop &k : knoppen) {
        auto *b = new QPushButton(QString::fromLatin1(k.tekst), this);
        b->setObjectName(QString::fromLatin1(k.naam));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, k.actie);
        rij->addWidget(b);
    }
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(m_view, 1);
    hoofd->addLayout(rij);
    posities_bewaren();
    setWindowState(Qt::WindowMaximized);

    // Opened for the release site the race already has: that site is taken at once.
    const Globals &g = globals();
    if (!g.losplaatscode.isEmpty() && g.taakgesloten == 0) {
        const int r = losplaats::zoek(flexlos, g.losplaatscode);
        if (r > 0) {
            flexlos.setCurrent(r, flexlos.col());
            ok();
        }
    }
}

Losplaats::~Losplaats() = default;

void Losplaats::toevoegen()
{
    Grid &flexlos = losplaats::tabel();
    flexlos.addItem(QString());
    werkGewijzigd();
    const int r = flexlos.rows() - 1;
    flexlos.setCellChecked(r, losplaats::Selectie, CellCheck::Unchecked);
    flexlos.setCurrent(r, losplaats::Naam);
    m_view->setFocus();
    m_view->edit(m_view->indexOf(r, losplaats::Naam));
}

void Losplaats::toevoegenToestaan(bool ja)
{
    for (const char *naam : {"Command1", "Command2"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(naam)))
            b->setVisible(ja);
}

void Losplaats::verwijderen()
{
    Grid &flexlos = losplaats::tabel();
    if (flexlos.row() < 1)
        return;
    if (!askYesNoDefaultNo(QStringLiteral("Weet u zeker dat u deze losplaats wilt verwijderen"),
                  QStringLiteral("Losplaats verwijderen")))
        return;
    flexlos.setRedraw(false);
    flexlos.removeItem(flexlos.row());
    flexlos.setRedraw(true);
    werkGewijzigd();
}

void Losplaats::bewerkt(int row, int col)
{
    Grid &flexlos = losplaats::tabel();
    if (col == losplaats::GpsNoord || col == losplaats::GpsOost) {
        // Stored as typed, never rounded; what is no coordinate goes back.
        const QString getypt = flexlos.textMatrix(row, col);
        const int maxGraden = col == losplaats::GpsNoord ? 90 : 99;
        const std::optional<QString> veld = getypteCoordinaat(getypt, maxGraden);
        if (!veld) {
            msgbox(geenCoordinaatTekst(getypt, maxGraden), MsgIcon::Exclamation, QStringLiteral("Losplaatsen"));
            m_view->weigeren();
            return;
        }
        flexlos.setTextMatrix(row, col, *veld);
    }
    if (col == losplaats::Vracht) {
        // Freight is whole cents per pigeon: "1.250,00" or a word would be
        // read as some other number, or none, by every race on this site.
        const QString getypt = flexlos.textMatrix(row, col).trimmed();
        bool getal = getypt.isEmpty();
        const bool heel = getal || (getypt.toLongLong(&getal) >= 0 && getal);
        if (!heel) {
            msgbox(QStringLiteral("De vracht wordt in hele centen per duif ingevoerd, bijvoorbeeld 25 voor 0,25 euro."),
                   MsgIcon::Exclamation, QStringLiteral("Losplaatsen"));
            m_view->weigeren();
            return;
        }
        flexlos.setTextMatrix(row, col, getypt);
    }
    globals().herstartnodig = -1;
    flexlos.setTextMatrix(row, col, flexlos.textMatrix(row, col).toUpper());
    // On to the next column that is shown; what is typed into a hidden one
    // cannot be seen. With none to the right the cell stays where it is.
    int volgende = col + 1;
    while (volgende < flexlos.cols() && flexlos.colHidden(volgende))
        ++volgende;
    flexlos.setCurrent(row, volgende < flexlos.cols() ? volgende : col);
}

void Losplaats::importeren()
{
    const QString titel = QStringLiteral("Losplaatsen importeren.");
    const QString pad = dialogs().openFile(this, titel, globals().programmapad,
                                           QStringLiteral("Losplaats bestanden (*.grd *.lp *.LP)"));
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Losplaatsen importeren is geannuleerd!"), MsgIcon::None, titel);
        return;
    }
    if (pad.contains(QLatin1String("losplaatsen.grd"))) {
        if (!losplaats::kopieer(pad, losplaats::bestand())) {
            msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden ingelezen."),
                   MsgIcon::Critical, titel);
            return;
        }
        losplaats::laden();
        werkBewaard();   // the table is the file read in
        msgbox(QStringLiteral("Losplaatsen zijn geimporteerd!"), MsgIcon::None,
               QStringLiteral(" [ Losplaatsen importeren! ]"));
        return;
    }
    if (pad.toUpper().contains(QLatin1String(".LP"))) {
        QFile bestand(pad);
        if (!bestand.open(QIODevice::ReadOnly)) {
            msgbox(QStringLiteral("Het bestand ") + pad + QStringLiteral(" kan niet worden ingelezen."),
                   MsgIcon::Critical, QStringLiteral(" [ Losplaatsenbestand importeren ]"));
            return;
        }
        QStringList fouten;
        losplaats::importeerLP(losplaats::tabel(), bestand.readAll(), &fouten);
        werkGewijzigd();
        msgbox(QStringLiteral("Inlezen van het losplaatsenbestand is klaar!")
                   + (fouten.isEmpty() ? QString()
                                       : QStringLiteral("\n\nNiet ingelezen:\n") + fouten.mid(0, 20).join(QLatin1Char('\n'))),
               fouten.isEmpty() ? MsgIcon::None : MsgIcon::Exclamation, QStringLiteral(" [ Losplaatsenbestand importeren ]"));
        return;
    }
    msgbox(QStringLiteral("Er is geen losplaatsen-bestand gevonden!"), MsgIcon::Critical,
           QStringLiteral(" [ Losplaatsenbestand importeren ]"));
}

void Losplaats::exporteren()
{
    const QString titel = QStringLiteral("Losplaatsen Exporteren.");
    const QString pad = dialogs().saveFile(this, titel, losplaats::bestand(),
                                           QStringLiteral("GRD bestanden (*.grd)"));
    if (pad.isEmpty()) {
        msgbox(QStringLiteral("Losplaatsen exporteren is geannuleerd!"), MsgIcon::None,
               QStringLiteral("Losplaatsen exporteren."));
        return;
    }
    if (pad.contains(QLatin1String("losplaatsen.grd")) && losplaats::kopieer(losplaats::bestand(), pad)) {
        msgbox(QStringLiteral("Losplaatsen zijn geexporteerd!"), MsgIcon::None,
               QStringLiteral(" [ Losplaatsen exporteren! ]"));
        return;
    }
    msgbox(QStringLiteral("Er is geen losplaatsen-bestand gevonden!"), MsgIcon::Critical,
           QStringLiteral(" [ Losplaatsenbestand exporteren ]"));
}

void Losplaats::printen()
{
    // The table's own document in "output", named after its file (whose
    // path is the document's title), on the chosen printer too; landscape,
    // margins of 1000 twips; a failed print is reported.
    const QString document = QFileInfo(losplaats::bestand()).completeBaseName() + QStringLiteral(".pdf");
    if (!afdrukbestemming(this, document))
        return;
    printer().setTitel(QDir::toNativeSeparators(losplaats::bestand()));
    afdrukresultaat(printGridOut(losplaats::tabel(), document, QDir::toNativeSeparators(losplaats::bestand()), 1000,
                                 true),
                    document);
}

void Losplaats::kaartTonen()
{
    const Grid &flexlos = losplaats::tabel();
    const int r = flexlos.row();
    if (r < 1)
        return;
    const QUrl adres(kaartadres(flexlos.textMatrix(r, losplaats::GpsNoord),
                                flexlos.textMatrix(r, losplaats::GpsOost)));
    if (adres.scheme() == QLatin1String("http") || adres.scheme() == QLatin1String("https"))
        (void)desktop::webpaginaTonen(adres, windowTitle());
}

bool Losplaats::bewaren()
{
    const bool gelukt = opslagresultaat(losplaats::bewaren(),
                                        QStringLiteral("De losplaatsen (") + QDir::toNativeSeparators(losplaats::bestand())
                                            + QLatin1Char(')'),
                                        nietGelezen(losplaats::tabel()));
    if (gelukt)
        werkBewaard();
    return gelukt;
}

void Losplaats::ok()
{
    // A race is not moved, nor the program restarted, on sites that were not saved.
    if (!bewaren())
        return;
    const int taak = globals().taak;
    if (taak == 15) {
        if (const auto &actie = race_setup::koppelingen().losplaatsWijzigenAfronden)
            actie(this);
        return;
    }
    const int r = losplaats::tabel().row();
    if (r > 0)
        losplaats::kiezen(r);
    if (taak < 1 || taak > 17) {
        hide();
        setResult(QDialog::Accepted);
    }
}

void Losplaats::reject()
{
    // Everything confirmed is stored. What a failed write left is tried once
    // more by the window base, which asks before it goes ("Nee": the window
    // stays with it, as typed).
    m_sluitenOnbewaard = heeftOnbewaardWerk();
    QorDialog::reject();
    m_sluitenOnbewaard = false;
}

void Losplaats::done(int result)
{
    QorDialog::done(result);
    // Closed without what could not be stored: the table the other windows
    // share holds what is stored again.
    if (m_sluitenOnbewaard)
        losplaats::laden();
}

} // namespace qor
