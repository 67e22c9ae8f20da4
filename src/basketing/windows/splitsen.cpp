/*
 * Splits one race into two new races by the year of its pigeons: the old ones go to the first, and
 * the young ones or the yearlings to the second. The dialog fills in the old part when it opens
 * and the second part once an age class is ticked, but the user may overtype both. Starting the
 * split reads the fields as they then stand, checks and asks everything, copies the race twice
 * from its files and gives both copies a row in the shared race programme. It ends with a list per
 * member of the amounts that went to neither part.
 */
#include "basketing/windows/splitsen.h"

#include "basketing/poolsheet.h"
#include "basketing/racesplit.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/windows/opslagmelding.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "race_setup/windows/taakcommandos.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
const QString titel = QStringLiteral("Gegevens spliten");

// The release-site part of a race name "A24-BOURGES": from its fifth character.
QString sitedeel(const QString &naam)
{
    // "A24-BOURGES" gives "BOURGES": a code of three characters and a dash are taken for granted.
    // A name of four characters or fewer gives an empty text.
    return naam.mid(4).trimmed();
}
} // namespace

// The fields of the second part stay empty until a box is ticked. Starting the split before that
// is refused on the empty code, unless the user typed the fields himself.
Splitsen::Splitsen(QWidget *parent)
    : QorDialog(QStringLiteral("Splitsen"), parent)
{
    setWindowTitle(QStringLiteral("Splitsen in oude, jarige en vroege jonge duiven of late jonge duiven."));
    // The enum value is both the index in m_text and the number in the object name, so renumbering
    // the enum renames the widgets too.
    for (int i : {TekstBroncode, TekstBron, TekstCodeOud, TekstNaamOud, TekstCodeJong, TekstNaamJong}) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }
    auto *totaal = new QGroupBox(QStringLiteral(" [ Totale vlucht ( oud en jong/jaarling ) ]"), this);
    auto *totaalLayout = new QHBoxLayout(totaal);
    totaalLayout->addWidget(m_text[TekstBroncode]);
    totaalLayout->addWidget(m_text[TekstBron], 3);
    m_check1 = new QCheckBox(QStringLiteral("Splitsen oude duiven <--> Jonge duiven."), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check2 = new QCheckBox(QStringLiteral("Splitsen oude duiven <--> Jarige duiven."), this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    auto *nieuw = new QGridLayout;
    nieuw->addWidget(new QLabel(QStringLiteral("Vluchtcode oude duiven: "), this), 0, 0);
    nieuw->addWidget(m_text[TekstCodeOud], 0, 1);
    nieuw->addWidget(m_text[TekstNaamOud], 0, 2);
    m_label7 = new QLabel(QStringLiteral("Vluchtcode jonge duiven:"), this);
    m_label7->setObjectName(QStringLiteral("Label7"));
    nieuw->addWidget(m_label7, 1, 0);
    nieuw->addWidget(m_text[TekstCodeJong], 1, 1);
    nieuw->addWidget(m_text[TekstNaamJong], 1, 2);
    nieuw->setColumnStretch(2, 3);
    auto *start = new QPushButton(QStringLiteral("Start splitsen"), this);
    start->setObjectName(QStringLiteral("Command1"));
    auto *klaar = new QPushButton(QStringLiteral("Klaar / OK"), this);
    klaar->setObjectName(QStringLiteral("Command2"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto *knoppen = new QHBoxLayout;
    knoppen->addWidget(start);
    knoppen->addWidget(klaar);
    auto *hoofd = new QVBoxLayout(this);
    hoofd->addWidget(totaal);
    hoofd->addWidget(m_check1);
    hoofd->addWidget(m_check2);
    hoofd->addLayout(nieuw);
    hoofd->addLayout(knoppen);
    hoofd->addWidget(m_status);

    // The clicked signal comes from the user only. When klasseKiezen() clears the other box with
    // setChecked() it is not sent, so the handler does not run a second time.
    connect(m_check1, &QCheckBox::clicked, this, [this] { klasseKiezen(1); });
    connect(m_check2, &QCheckBox::clicked, this, [this] { klasseKiezen(2); });
    connect(start, &QPushButton::clicked, this, [this] { splitsen(); });
    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    posities_bewaren();

    // Race names and the window's title are shown whole, from their first
    // character on.
    const QFontMetrics maat(m_text[TekstBron]->font());
    const int marge = 16;
    for (int i : {TekstBron, TekstNaamOud, TekstNaamJong})
        m_text[i]->setMinimumWidth(maat.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ-ABC")) + marge);
    for (int i : {TekstBroncode, TekstCodeOud, TekstCodeJong})
        m_text[i]->setMinimumWidth(maat.horizontalAdvance(QStringLiteral("WWWW")) + marge);
    QFont titelfont = font();
    titelfont.setBold(true);
    setMinimumWidth(QFontMetrics(titelfont).horizontalAdvance(windowTitle()) + 120);

    Globals &g = globals();
    zetTekst(TekstBroncode, g.wedvluchtcode);
    // Has to be filled before voorstel() runs, which takes the release site from this field.
    zetTekst(TekstBron, g.wedvlucht.trimmed());
    // Code "A24" with race "A24-BOURGES" gives "X24" and "X24-BOURGES-Oud", if that code is free.
    voorstel(TekstCodeOud, QStringLiteral("X") + g.wedvluchtcode.mid(1, 2), QStringLiteral("-Oud"), {});
    g.herstartnodig = 0;
}

void Splitsen::zetTekst(int veld, const QString &tekst)
{
    // setText() leaves the cursor at the end, which would scroll a long name to its tail; position
    // 0 brings the start back into view.
    m_text[veld]->setText(tekst);
    m_text[veld]->setCursorPosition(0);
}

// Fills a code field and its name field together, so that the name begins with the code chosen.
// The codes in bezet count as taken even when no programme row has them yet, such as that of the
// other part.
void Splitsen::voorstel(int codeveld, const QString &code, const QString &achtervoegsel, const QStringList &bezet)
{
    // A code that names another race in the programme is never proposed:
    // the next free one of its letter is.
    const Grid &flexprog = shared().flexprog;
    const QString site = sitedeel(m_text[TekstBron]->text());
    auto naam = [&](const QString &c) { return c + QLatin1Char('-') + site + achtervoegsel; };
    QString gekozen = code;
    // The name goes along with the code because a row that already holds this very race, from an
    // earlier split, is no obstacle; only another race is.
    if (!racesplitsen::codeInGebruik(flexprog, code, naam(code)).isEmpty()
        || bezet.contains(code, Qt::CaseInsensitive)) {
        const QString vrij = racesplitsen::vrijeCode(flexprog, code, bezet);
        // Without a free code the taken one stays in the field, and splitsen() refuses it later.
        if (!vrij.isEmpty())
            gekozen = vrij;
    }
    zetTekst(codeveld, gekozen);
    zetTekst(codeveld == TekstCodeOud ? TekstNaamOud : TekstNaamJong, naam(gekozen));
}

QString Splitsen::achtervoegsel(int codeveld) const
{
    if (codeveld == TekstCodeOud)
        return QStringLiteral("-Oud");
    // No box ticked counts as young, the same choice splitsen() makes for the years it keeps.
    return m_check2->isChecked() ? QStringLiteral("-Jaarlingen") : QStringLiteral("-Jong");
}

void Splitsen::klasseKiezen(int box)
{
    QCheckBox *gekozen = box == 1 ? m_check1 : m_check2;
    QCheckBox *ander = box == 1 ? m_check2 : m_check1;
    if (!gekozen->isChecked())
        return;
    // Comes before the proposal: achtervoegsel() reads m_check2, and a box still ticked there
    // would give the young race the yearlings' suffix.
    ander->setChecked(false);
    const QString code = m_text[TekstBroncode]->text();
    const bool jong = box == 1;
    // "A24" becomes "P24" for young pigeons and "Y24" for yearlings. The old part's code is passed
    // as taken, so the two parts are not offered the same one.
    voorstel(TekstCodeJong, (jong ? QStringLiteral("P") : QStringLiteral("Y")) + code.mid(1), achtervoegsel(TekstCodeJong),
             {m_text[TekstCodeOud]->text().trimmed()});
    m_label7->setText(jong ? QStringLiteral("Vluchtcode jonge duiven:") : QStringLiteral("Vluchtcode jarige duiven:"));
}

// Returns true once both races and the programme are stored, even if the list of what was left out
// could not be made. A failure at the second part leaves the first one standing.
bool Splitsen::splitsen()
{
    Globals &g = globals();
    SharedObjects &s = shared();
    m_status->setText(QStringLiteral("Bezig met splitsen van de gegevens! S.v.p even wachten."));
    const QString broncode = m_text[TekstBroncode]->text().trimmed();
    const QString bron = m_text[TekstBron]->text().trimmed();
    struct Doel {
        QString code, naam;
    };
    // Index 0 is the old part and index 1 the young or yearling part; houden below uses the same
    // order.
    const Doel doelen[2] = {{m_text[TekstCodeOud]->text().trimmed(), m_text[TekstNaamOud]->text().trimmed()},
                            {m_text[TekstCodeJong]->text().trimmed(), m_text[TekstNaamJong]->text().trimmed()}};
    auto stop = [this](const QString &tekst) {
        msgbox(tekst, MsgIcon::Critical, titel);
        m_status->clear();
        return false;
    };

    // Everything is checked and asked before the first file is written.
    for (const Doel &d : doelen) {
        if (const auto u = racesplitsen::doelToetsen(bron, d.naam); !u.gelukt())
            return stop(racesplitsen::melding(u));
        if (d.code.isEmpty() || !paths::isSafeFileNamePart(d.code))
            return stop(racesplitsen::melding({racesplitsen::Uitkomst::OngeldigeNaam, d.code}));
        // Codes and names are compared without regard to case, so "a24" is the same race as "A24".
        if (d.code.compare(broncode, Qt::CaseInsensitive) == 0)
            return stop(racesplitsen::melding({racesplitsen::Uitkomst::ZelfdeAlsBron, d.code}));
    }
    // With equal names the second copy would be written over the first.
    if (doelen[0].naam.compare(doelen[1].naam, Qt::CaseInsensitive) == 0
        || doelen[0].code.compare(doelen[1].code, Qt::CaseInsensitive) == 0)
        return stop(QStringLiteral("De nieuwe wedvluchten ") + doelen[0].naam + QStringLiteral(" en ") + doelen[1].naam
                    + QStringLiteral(" mogen niet dezelfde code of naam hebben."));
    // Each new race gets a programme row of its own: a code that names
    // another race is refused, and a free one is proposed in its place.
    Grid &flexprog = s.flexprog;
    for (int i = 0; i < 2; ++i) {
        const QString houder = racesplitsen::codeInGebruik(flexprog, doelen[i].code, doelen[i].naam);
        if (houder.isEmpty())
            continue;
        QString tekst = racesplitsen::melding({racesplitsen::Uitkomst::CodeInGebruik, doelen[i].code, houder});
        const int veld = i == 0 ? TekstCodeOud : TekstCodeJong;
        // This changes the fields but not doelen, which was read before. The split therefore stops
        // here, and the user sees the new code before he starts again.
        voorstel(veld, doelen[i].code, achtervoegsel(veld), {doelen[1 - i].code});
        if (m_text[veld]->text() != doelen[i].code)
            tekst += QStringLiteral("\n\nDe vrije vluchtcode ") + m_text[veld]->text()
                + QStringLiteral(" is ingevuld; klik opnieuw op \"Start splitsen\".");
        return stop(tekst);
    }
    // Counted beforehand, so that a full programme is found before any file is written. A code
    // that already has a row needs no new one.
    int nieuweRijen = 0;
    for (const Doel &d : doelen)
        if (racesplitsen::programmarij(flexprog, d.code) < 0)
            ++nieuweRijen;
    if (!racesplitsen::ruimteVoorRijen(flexprog, nieuweRijen))
        return stop(racesplitsen::melding({racesplitsen::Uitkomst::ProgrammaVol, doelen[0].naam}));
    for (const Doel &d : doelen)
        if (racesplitsen::bestaat(d.naam)
            && !askYesNoDefaultNo(QStringLiteral("De wedvlucht ") + d.naam
                             + QStringLiteral(" bestaat al.\n\nDe bestanden van deze wedvlucht overschrijven?"),
                         titel)) {
            m_status->clear();
            return false;
        }

    // The race is copied from its files: what is pending goes there first.
    if (!wedvluchtbestandenSluiten()) {
        m_status->clear();
        return false;
    }
    const int jaar = g.losdatum.isValid() ? g.losdatum.date().year() % 100 : 0;
    const bool jaarlingen = m_check2->isChecked();
    // For a release in 2024 jaar is 24: the old part keeps the years up to 22, the yearlings are
    // 23 and the young are 24. A split into old and young thus leaves the 23s in neither part, and
    // they turn up in the closing list.
    const std::function<bool(int)> houden[2] = {
        [jaar](int j) { return j < jaar - 1; },
        [jaar, jaarlingen](int j) { return j == (jaarlingen ? jaar - 1 : jaar); },
    };
    bool programmaGewijzigd = false;
    // A sheet's own costs and payment go with the first part that keeps it.
    QSet<QString> geteld;
    // The old part is made first, so a sheet kept by both parts takes its costs and payment there.
    // That works only because geteld lives through both rounds.
    for (int i = 0; i < 2; ++i) {
        const auto u = racesplitsen::maakRace(
            bron, doelen[i].naam,
            [&houden, i](RecordStore &duif, QString *fout) { return racesplitsen::alleenJaren(duif, houden[i], fout) >= 0; },
            &geteld);
        if (!u.gelukt()) {
            // The first part may already have its row in the grid; saving it now keeps the
            // programme file in step with the race that was made.
            if (programmaGewijzigd && !flexprog.saveGrid(programma::bestand(), GridSave::WithLayout))
                return stop(racesplitsen::melding(u) + QLatin1Char('\n')
                            + racesplitsen::melding({racesplitsen::Uitkomst::BewarenMislukt, programma::bestand()}));
            return stop(racesplitsen::melding(u));
        }
        if (racesplitsen::programmarij(flexprog, doelen[i].code) > 0)
            continue;
        // Looked up again in each round, because a row added in the first one may have moved the
        // whole race's row.
        const int totaalrij = racesplitsen::programmarij(flexprog, broncode);
        if (totaalrij < 1
            || racesplitsen::programmarijToevoegen(flexprog, totaalrij, totaalrij, doelen[i].code, doelen[i].naam) < 0) {
            QString tekst = racesplitsen::melding({racesplitsen::Uitkomst::ProgrammaVol, doelen[i].naam});
            if (programmaGewijzigd && !flexprog.saveGrid(programma::bestand(), GridSave::WithLayout))
                tekst += QLatin1Char('\n')
                    + racesplitsen::melding({racesplitsen::Uitkomst::BewarenMislukt, programma::bestand()});
            return stop(tekst);
        }
        programmaGewijzigd = true;
    }
    if (programmaGewijzigd && !flexprog.saveGrid(programma::bestand(), GridSave::WithLayout))
        return stop(racesplitsen::melding({racesplitsen::Uitkomst::BewarenMislukt, programma::bestand()}));

    // Reached only when everything is stored; a return before this leaves the value as it was.
    g.herstartnodig = -1;
    m_status->setText(QStringLiteral("Splitsen van de gegevens is klaar!"));
    // The pool stakes, the pigeons of neither age class and a sheet no part
    // keeps are in the whole race's amounts due and in neither part: named
    // per member, so that nobody takes the parts for the whole.
    QList<racesplitsen::NietMeegenomen> rest;
    QString fout;
    QString tekst = QStringLiteral("Het splitsen van de gegevens is klaar.");
    if (!racesplitsen::nietMeegenomen(bron, {doelen[0].naam, doelen[1].naam}, rest, &fout)) {
        tekst += QStringLiteral("\n\nWat niet in een van beide delen is meegenomen kon niet worden bepaald: ") + fout;
    } else if (!rest.isEmpty()) {
        RecordStore &lid = s.lid;
        // The seek below goes by member number, which needs this index. The store is shared, and
        // its index and current record are not put back afterwards.
        if (lid.isOpen())
            lid.setIndex(QStringLiteral("NPO-lidnr"));
        qint64 totaal = 0;
        tekst += QStringLiteral("\n\nNiet meegenomen in ") + doelen[0].naam + QStringLiteral(" of ") + doelen[1].naam
            + QStringLiteral(" (inleg van de poules, duiven van geen van beide leeftijden):");
        for (const racesplitsen::NietMeegenomen &r : std::as_const(rest)) {
            // A member who is not found, or a closed store, only costs the name: his number and
            // amount are still listed.
            const QString naam = lid.isOpen() && lid.seek(r.lid) == 0 ? naamopuitslag(lid).trimmed() : QString();
            tekst += QStringLiteral("\n  ") + r.orglid.left(3) + QLatin1Char(' ') + r.lid
                + (naam.isEmpty() ? QString() : QLatin1Char(' ') + naam) + QStringLiteral(": ") + geld::euro(r.centen)
                + QStringLiteral(" EUR");
            // Added up in whole cents and turned into euros only for display, so no rounding
            // creeps into the total.
            totaal += r.centen;
        }
        tekst += QStringLiteral("\nTotaal: ") + geld::euro(totaal) + QStringLiteral(" EUR");
    }
    msgbox(tekst, rest.isEmpty() && fout.isEmpty() ? MsgIcon::None : MsgIcon::Information, titel);
    return true;
}

void registreerSplitsen()
{
    speciaalvenster::registreer(QStringLiteral("Splitsen"), [](QWidget *parent) {
        // The dialog lives for one modal run, so each opening starts with fresh fields from the
        // current race.
        Splitsen venster(parent);
        venster.exec();
    });
}

} // namespace qor
