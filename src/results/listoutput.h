#pragma once
// Where the lines of a results list go: always to the list's text file, and
// to the printer when the user chose "Output naar printer en TXT-bestand.".
// The printer side places every line itself (left margin, one line height
// lower each time); the text file gets the same lines, with a line holding
// the form-feed character where the printer starts a new page.
//
// The lists are built here without widgets; the results window supplies a
// printer that draws on the page printer.

#include <QString>

class QIODevice;

namespace qor::uitslag {

class Lijstprinter {
public:
    virtual ~Lijstprinter() = default;
    // Page set-up of a list whose typical line is `testregel`: font, paper,
    // margins; `grootte` 0 is the list font size of the options. Returns the
    // lines per page.
    virtual int instellen(const QString &testregel, int blokgrootte, int kopregels, int grootte = 0) = 0;
    // The first line of a page, at the left and top margins.
    virtual void kop(const QString &regel) = 0;
    // One line lower at the left margin, then the line.
    virtual void regel(const QString &regel) = 0;
    // One line lower.
    virtual void leeg() = 0;
    // One line lower, the line centred on the page width.
    virtual void gecentreerd(const QString &regel) = 0;
    virtual void nieuwePagina() = 0;
    virtual int pagina() const = 0;
    // Font size and boldness from now on; standaard() goes back to the list's.
    virtual void lettertype(double grootte, bool vet) = 0;
    virtual void standaard() = 0;
};

class Lijstuitvoer {
public:
    // The printer also measures the page when the list goes to its text
    // file only (`printen` false): the text file turns its pages at the same
    // lines. Without a printer a page holds kRegelsZonderPrinter lines.
    Lijstuitvoer(QIODevice *tekstbestand, Lijstprinter *printer, bool printen)
        : m_tekst(tekstbestand), m_printer(printer), m_printen(printen && printer)
    {
    }
    static constexpr int kRegelsZonderPrinter = 60;

    // A line of the text file (Windows-1252, CR LF).
    void tekst(const QString &regel);
    void tekstLeeg() { tekst(QString()); }
    // The printer when the list is printed, else null.
    Lijstprinter *printer() const { return m_printen ? m_printer : nullptr; }
    bool printen() const { return m_printen; }
    // Page set-up (see Lijstprinter::instellen): the lines per page.
    int instellen(const QString &testregel, int blokgrootte, int kopregels, int grootte = 0);
    // The line on the printer (one line lower) and in the text file.
    void beide(const QString &regel);
    // A new page: on the printer, and as a form-feed line in the text file.
    void nieuwePagina();

private:
    QIODevice *m_tekst;
    Lijstprinter *m_printer;
    bool m_printen;
};

inline constexpr QChar kFormfeed = QChar(12);

} // namespace qor::uitslag
