#pragma once
// The results run ("Start uitslag / tabel printen") without its window: it
// takes the race as the stores hold it and the choices made in the results
// window, asks its questions through the callbacks the window hands in,
// writes the lists in their fixed order and returns the files it made and
// whether the result was computed. The lists themselves are registered by
// step (`registreerLijst`); each gets the run's context.

#include "platform/faults.h"
#include "platform/memory.h"
#include "race_setup/kosten.h"
#include "results/nonprize.h"
#include "results/ranking.h"
#include "results/shortlists.h"

#include "platform/uitkomst.h"

#include <QSaveFile>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace qor {

// The lists of the results window's check boxes ("Check<n>"), by number.
enum class Lijstkeuze : int {
    Klassering = 1,              // "Klassering / uitslag printen"
    VerkorteKlassering = 2,
    Winnaars = 3,
    HoogstePercentage = 4,
    Verdeelstaat = 5,
    Reclamaties = 6,
    AfrekeningCentrum = 7,
    AfrekeningVereniging = 8,
    Strookjes = 9,
    Eindafrekening = 10,
    Verzamelstaat = 11,
    Overduiven = 12,
    TotaalstaatDeelnemer = 13,
    Mandenlijst = 14,
    Klokkenstaat = 15,
    AfrekeningMailen = 16,       // "Afrekeningen ook per e-mail versturen"
    KopieInkorfstaten = 17,
    KopieLichtstaten = 18,
    Digitaal = 19,               // the federation result file
    Kampioenschappen = 20,
};
inline constexpr int AantalLijstkeuzes = 20;

// What the settlements of a run counted, for the final settlement.
struct Afrekeningtotaal {
    Poulestaattelling runtotaal;   // fees counted over the basketing locations
    Kosten runkosten;              // their sheets' amounts, summed sheet by sheet
    qint64 runbalans = 0;          // the sum of the settlements' balances
};

// What a list of the run gets: its text file (open for writing), whether it
// also prints, and the settlement counter that the settlements advance.
struct Lijstcontext {
    QIODevice *bestand = nullptr;
    bool printen = false;
    // The race's result name (code and name by the naming rule), whole.
    QString wedvluchtnaam;
    int organisatierij = 0;
    qint64 afrekeningteller = 0;
    bool mailen = false;   // "Afrekeningen ook per e-mail versturen"
    // The level as the run assembled and computed it (the result is null
    // before it is computed).
    const uitslag::Keuzes *keuzes = nullptr;
    const uitslag::Samenstelling *samenstelling = nullptr;
    const uitslag::Resultaat *resultaat = nullptr;
    // The organisation rows chosen in the window (the current one when none
    // was chosen), the printer copies of the total statements, and the
    // pigeons of the assembled race.
    QList<int> organisatierijen;
    int kopieen = 1;
    qint64 aantalduiven = 0;
    // The computed result (null before the computation of the run).
    const uitslag::Uitkomst *uitkomst = nullptr;
    // What the settlements of this run counted: the settlements set it, the
    // final settlement reads it.
    Afrekeningtotaal afrekeningen;
    // The mails of the run's settlements and payment notes are one run of
    // mails: why they stopped (a failure of the mail server, said once, by
    // the list that met it), empty while they go on. Null: the list's mails
    // are a run of their own.
    QString *mailserverfout = nullptr;
    // Set by a list that found nothing to write: why ("er zijn geen
    // wijzigingen"). Its text file is then not written and the run says so.
    QString leeg;
};
using Lijst = std::function<void(Lijstcontext &)>;

// The list steps of the run, numbered as in the window's table: 1 total
// statements per centre, 2 per participant, 2a/2b the statement copies
// ("2a", "2b"), 3 basket list, 4 clock statement, 6 short classification,
// 7 winners, 8 percentages, 9 distribution, 10 claims, 11/12 settlements,
// 13 payment notes, 14 final settlement. A step without a registered list is
// skipped by the run.
void registreerLijst(const QString &stap, Lijst lijst);

// The choices of the results window.
struct Uitslagkeuzes {
    std::array<bool, AantalLijstkeuzes + 1> lijsten{};   // by Lijstkeuze
    bool printen = true;              // "Output naar printer en TXT-bestand."
    qint64 bovenste = 9999;           // "Uit bovenste: "
    qint64 afrekeningnummer = 0;      // "Afrekeningen starten met nr.:"
    int kopieen = 1;                  // "Aantal kopieën:" (at least 1)
    QString filter = QStringLiteral("0000");   // "Klassering printen vereniging / Zone:"
    QList<int> organisatierijen;      // the rows chosen, in the order chosen
    QString mededeling;               // "Mededelingen t.b.v. uitslag"
    // The age class chosen at an earlier assembly; it stays when the age
    // class question is answered without a number.
    int uitslagkeuze = 0;

    bool gekozen(Lijstkeuze l) const { return lijsten[size_t(l)]; }
    void kies(Lijstkeuze l, bool aan) { lijsten[size_t(l)] = aan; }
};

struct Uitslagvragen;

// Writes the performance records of a computed result's prize pigeons (the
// setting "Maak prestatie record"), asking its questions and reporting what
// failed through `vragen`. The performance store installs it; without it
// nothing is written (the results layer's hook `prestatieschrijver`).
using Prestatieschrijver = std::function<void(const QList<PrRecord> &prijzen, const QString &organisatie,
                                              const Uitslagvragen &vragen)>;

// The files of a run as the mail and the viewer need them.
struct Uitslagbestanden {
    QString laatste;          // the last list or federation file opened
    QString federatie;        // the federation file's name ("U<code><cc>.UDP")
    bool mislukt = false;     // a file was not written: nothing of the run is mailed
};

class Uitslagrun;

// The questions and reports of the run, answered by the window.
struct Uitslagvragen {
    enum class Soort { Gewoon, Fout };
    std::function<void(const QString &tekst)> status;
    // An input question with its suggested answer; false when cancelled.
    std::function<bool(const QString &vraag, const QString &titel, QString &antwoord)> invoer;
    std::function<void(const QString &tekst, Soort soort, const QString &titel)> melding;
    // An unexpected file error (number, text, module).
    std::function<void(int nummer, const QString &tekst, const QString &module)> fout;
    // A store or file that was not saved: what, and why.
    std::function<void(const QString &wat, const QString &waarom)> opslagfout;
    std::function<void()> voortgangNul;
    std::function<void(bool aan)> mailknop;
    std::function<void(bool aan)> bekijkknop;
    std::function<void(bool aan)> kampioenschappenAutomatisch;
    // The automatic championships of the race: why they were not computed
    // (no schema, the race not in it), empty when they were.
    std::function<QString()> kampioenschappen;
    // The result list (printer and text file) of the computed result, or the
    // federation file; returns the pigeons listed after the last prize.
    // Nothing when the list could not be made (a file it is made by could
    // not be read; said): the run then writes no list and no prize file.
    std::function<std::optional<uitslag::Overduiven>(Uitslagrun &run, uitslag::Resultaat &r)> uitslaglijst;
    // Mails the federation file of the run (which ends it).
    std::function<void(const Uitslagbestanden &bestanden)> mailen;
    // A list's printed document and its text file are one unit: from
    // `pdfVasthouden` on, the documents printed wait, written whole, until
    // `pdfPlaatsen` puts them in place right after the text file (true) or
    // throws them away with it (false); it returns the documents that did
    // not reach their place. Without these the documents go into place as
    // they are printed.
    std::function<void()> pdfVasthouden;
    std::function<QStringList(bool plaatsen)> pdfPlaatsen;
    // The settlements of a list took numbers up to `laatste`, and their
    // files are in place: the number is used, whatever happens next.
    std::function<void(qint64 laatste)> afrekeningGenummerd;
};

// What a run leaves.
struct Uitslaguitkomst {
    Uitslagbestanden bestanden;
    QStringList gemaakt;              // every list file written, in order
    bool berekend = false;            // the result of a club or federation level was computed
    qint64 afrekeningnummer = 0;      // the last settlement number the run used
    bool afrekeningGebruikt = false;  // a settlement took a number
    bool overduiven = false;          // the federation file turned the pigeons after the prizes on
    int uitslagkeuze = 0;             // the age class chosen (the input's when not asked or not answered)
    bool mededelingBewaard = false;   // the announcement as typed is kept (or, empty, taken away)
};

// The text file that the run writes the settlements of kind `soort`
// (per basketing centre or per club) of the race and organisation now
// chosen into; empty for any other list.
QString afrekeninglijst(Lijstkeuze soort);

// Keeps a race's announcement in the file `pad`; false with why in `fout`.
[[nodiscard]] bool mededelingOpslaan(const QString &pad, const QString &tekst, QString &fout);

class Uitslagrun {
public:
    Uitslagrun(Uitslagkeuzes keuzes, Uitslagvragen vragen);
    ~Uitslagrun();
    Uitslagrun(const Uitslagrun &) = delete;
    Uitslagrun &operator=(const Uitslagrun &) = delete;

    Uitslaguitkomst run();

    // For the result list during the run.
    const Uitslagkeuzes &vensterkeuzes() const { return m_keuzes; }
    bool printen() const { return m_printen; }
    const uitslag::Keuzes &keuzes() const { return m_rekenkeuzes; }
    const uitslag::Wedvluchtinvoer &invoer() const { return m_invoer; }
    const uitslag::Samenstelling &samenstelling() const { return m_samenstelling; }
    QIODevice *lijstbestand() { return &m_lijstuit; }
    bool lijstOpen() const { return m_lijst.isOpen(); }
    // Writes the open list or federation file into place; a failure is shown
    // and keeps every file of the run from being mailed. A file nothing was
    // written to is not put in place (the file of an earlier run stays), and
    // the run's closing message says so: `leeg` says why.
    bool lijstSluiten(const QString &leeg = QString());
    // Throws the open list away unwritten, with the documents printed for
    // it: the files of an earlier run stay.
    void lijstVerwerpen(const QString &reden = QString());
    const QString &federatienaam() const { return m_uit.bestanden.federatie; }
    const QString &cc() const { return m_cc; }
    // The race's result name, whole.
    const QString &wedvluchtnaam() const { return m_wedvluchtnaam; }
    // True when this run wrote the list file `pad` (so far).
    bool schreef(const QString &pad) const { return m_uit.gemaakt.contains(pad); }
    void status(const QString &tekst) const;
    // A status text of a step under way: when the run ends on it, the
    // status line says that the run stopped.
    void bezig(const QString &tekst) const;

private:
    // The run's lists; run() adds why ticked championships were not computed.
    void lijstenRun();
    // Computes the championships when they are asked; notes why not.
    void kampioenschappenBerekenen();
    // Opens the list or federation file `pad` for writing (a failure is shown).
    bool bestandOpenen(const QString &pad);
    // The list's text file and its document share one name: the PDF is the
    // text file's name with ".pdf".
    bool lijstOpenen(const QString &achtervoegsel);
    // Puts the documents printed for the list in place (after its text
    // file), or throws them away with it for `reden`.
    void documentenPlaatsen();
    void documentenVerwerpen(const QString &reden);
    bool lijstStap(const QString &stap, const QString &status, const QString &achtervoegsel);
    bool mededelingBewaren();
    bool digitaleVragen();
    void klaarmelding(const QString &tekst, bool fout = false);
    bool vluchtsamenstellen();
    // Computes the result into the open list file; `prestaties`: the
    // performances are written from it (not from a federation file that the
    // club's result follows in the same run).
    bool berekenen(bool prestaties = true);
    // A club result list or a list after it is ticked.
    bool clublijstenGevraagd() const;
    void melding(const QString &tekst, Uitslagvragen::Soort soort, const QString &titel) const;
    Lijstcontext context() const;
    // The name in the file names and document titles.
    QString lijstnaam() const;
    // The race values that the windows opened during and after the run read
    // from the program state.
    void programmastaatZetten() const;

    Uitslagkeuzes m_keuzes;
    Uitslagvragen m_vragen;
    // What the run wrote, said in its closing message (null outside run()).
    uitkomst::Opdracht *m_opdracht = nullptr;
    bool m_lijstBestond = false;   // the open list replaces a file of its name
    // Freed memory kept for reuse from reading the race until the result is
    // computed and written.
    std::optional<KeptFreedMemory> m_geheugen;
    Uitslaguitkomst m_uit;
    bool m_printen = true;
    mutable bool m_bezig = false;

    // The race as the run started: its code (the kept one when it had
    // none) and its result name.
    QString m_wedvluchtcode;
    QString m_wedvluchtnaam;
    bool m_ladies = false;
    bool m_kampautomatisch = false;
    bool m_kampautoprinten = false;
    bool m_kampberekend = false;     // the championships were computed in this run
    QString m_kampreden;             // why they were not, when it is known

    // A list is written to a temporary file and renamed into place when it
    // is complete; its text goes through the writer.
    QSaveFile m_lijst;
    faults::FileWriter m_lijstuit{m_lijst};
    QString m_cc;

    uitslag::Keuzes m_rekenkeuzes;
    uitslag::Samenstelling m_samenstelling;
    std::optional<uitslag::Resultaat> m_resultaat;
    uitslag::Wedvluchtinvoer m_invoer;
    uitslag::Uitkomst m_uitkomst;
    Afrekeningtotaal m_afrekeningen;
    QString m_mailserverfout;   // the run's mails stopped at this failure
};

// Sets the document title of a list of race `naam` with the list's file
// suffix ("-uitslag.txt"): it goes on the clipboard and names the list's PDF
// file (lijsttitel), never a window's title.
void titelZetten(const QString &naam, const QString &achtervoegsel);
// The document title the run set last.
QString lijsttitel();

} // namespace qor
