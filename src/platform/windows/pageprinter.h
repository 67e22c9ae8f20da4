#pragma once
// The page printer: every list, statement and label of the program is drawn
// through it, on the system printer or straight into a named PDF file.
//
// It keeps the habits of the printer object the print routines were written
// for: positions and sizes in twips (1440 to the inch) measured from the top
// left corner of the paper, a current position that text is printed at and
// that moves on to the next line, font, paper and orientation settings that
// apply from the next page on, and a document that starts with the first
// output and is sent with endDoc() or thrown away with killDoc().
//
// A document is kept as a list of pages until endDoc(), so that killDoc()
// really throws it away and every page gets the paper and orientation it was
// started with. What a list drew past the printable area (the paper less
// kRand on every side: a line too long for the paper, text from the very
// edge) is fitted in when the pages are written: the pages of one paper move
// in from the edge and, where that is not enough, print at a smaller size,
// all alike, so that no text runs off the paper or over its margin. Every document is written as a PDF file of its own name in
// the program's folders ("output" unless the window names another); when the
// user chose a printer with "Printer kiezen" the same pages go to that
// printer too. Printer failures do not stop the print routines (they go on
// regardless); endDoc() tells whether the document got out and
// laatsteAfdruk() what happened to it.

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace qor {

class PagePrinter {
public:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kTwipsPerPoint = 20.0;
    static constexpr double kTwipsPerMm = 1440.0 / 25.4;
    // The edge of the paper a printer cannot print on: nothing is drawn
    // nearer to the paper's edge than this (a sixth of an inch, 4.2 mm).
    static constexpr double kRand = 240.0;
    // The font that prints as KIX bars (see printKix) instead of letters.
    static inline const QString kKixFont = QStringLiteral("KIX Barcode");
    // Paper-size codes of the printer (9 = A4); 256 is a user-defined size,
    // which keeps the current paper; 0 leaves the paper as it is.
    static constexpr int kPaperA4 = 9;
    static constexpr int kPaperUser = 256;
    enum Orientation { Portrait = 1, Landscape = 2 };

    PagePrinter();
    ~PagePrinter();
    PagePrinter(const PagePrinter &) = delete;
    PagePrinter &operator=(const PagePrinter &) = delete;

    // The next document: its PDF is `naam` (characters that cannot stand in
    // a file name become "_", one ".pdf" added) in `map`, or in the
    // program's "output" folder (documentFolder()) when `map` is empty. A
    // document that is open under another name is ended first (a failure is
    // reported). A name holds for one document: once it is written the next
    // one is named anew, and a document without a name is refused (there is
    // no shared file for it to replace another list in).
    void setDocument(const QString &naam, const QString &map = QString());
    // The same in the program's "output" folder.
    void setDocumentName(const QString &name) { setDocument(name); }
    // The next document goes into exactly this PDF file, whatever name it is
    // given (a file of the program's own, such as a vendor's list kept
    // beside the race); the documents after it go by their names again.
    void setOutputPdf(const QString &file);
    QString documentName() const { return m_documentName; }
    // The title the PDF file and the printer job carry (the document name
    // unless set after naming the document).
    void setTitel(const QString &titel) { m_titel = titel; }
    // The PDF file the next document is written to; empty while the document
    // has no name.
    QString pdfFile() const;

    // The printer chosen with "Printer kiezen"; empty: none, documents are
    // only written as PDF files. kiesPrinter keeps the choice through the
    // keeper (the settings), false when that failed; the choice holds for
    // this session all the same.
    QString gekozenPrinter() const { return m_printerkeuze; }
    [[nodiscard]] bool kiesPrinter(const QString &naam);
    // The choice as the settings hold it, taken at start-up (not kept again).
    void printerOvernemen(const QString &naam);
    void setPrinterkeuzeBewaarder(std::function<bool(const QString &)> bewaar);
    // Back to no printer and no keeper (tests start from here).
    void forgetOutput();

    // What happened to the last document endDoc() handled.
    struct Afdruk {
        enum class Printer { Geen, Afgedrukt, Weg, Geweigerd };
        QString document;
        QString pdf;              // the file it was written to (or would have been)
        bool pdfGeschreven = false;
        bool vervangen = false;   // a file of that name stood there and was replaced
        bool leeg = false;        // nothing was printed on it: nothing was written
        bool naamloos = false;    // refused: the document had no name
        QString printer;          // the chosen printer, empty: none
        Printer printerstand = Printer::Geen;
        int kopieen = 1;          // paper copies asked for
        // The document got out: its PDF is written (a printer that is gone
        // or refused it is said by afdrukresultaat, the PDF stands).
        bool gelukt() const { return pdfGeschreven; }
    };
    const Afdruk &laatsteAfdruk() const { return m_laatste; }
    // A chosen printer that is gone is said once for each choice (and again
    // after it printed once more): true when it is to be said now.
    bool wegMelden();

    // Font of the text printed from now on.
    QString fontName() const { return m_font.family(); }
    void setFontName(const QString &name);
    double fontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);
    bool fontBold() const { return m_font.bold(); }
    void setFontBold(bool bold) { m_font.setBold(bold); }
    bool fontItalic() const { return m_font.italic(); }
    void setFontItalic(bool italic) { m_font.setItalic(italic); }
    bool fontUnderline() const { return m_font.underline(); }
    void setFontUnderline(bool underline) { m_font.setUnderline(underline); }
    // The fonts text can be printed in, including kKixFont.
    QStringList fonts() const;

    // Current position, twips from the top left corner of the paper.
    double currentX() const { return m_pos.x(); }
    void setCurrentX(double twips) { m_pos.setX(twips); }
    double currentY() const { return m_pos.y(); }
    void setCurrentY(double twips) { m_pos.setY(twips); }

    // Paper and orientation; a change applies to the page that has not been
    // drawn on yet (the current one when it is still empty, else the next).
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    int paperSize() const;
    void setPaperSize(int code);
    // Size of the paper in the current orientation, twips.
    double pageWidth() const;
    double pageHeight() const;
    // Number of the current page, from 1.
    int page() const { return m_page; }
    // Copies on the chosen printer of the document named last (every named
    // document starts with 1); 0: the PDF file only.
    void setCopies(int copies);

    // Prints text at the current position. With `newline` the position then
    // moves to the left edge one text height lower, else it moves to the end of
    // the text. Text that would run below the paper starts a new page first.
    // Line breaks in the text print as separate lines.
    void print(const QString &text, bool newline = true);
    // An empty line (moves one text height down).
    void newLine() { print(QString()); }
    // Printed size of a text in the current font, twips.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text = QStringLiteral("X")) const;
    // Prints a KIX code (digits and capitals) as 4-state bars at the current
    // position, sized after the current font size; moves to the end of it.
    // Characters outside 0-9 A-Z are skipped.
    void printKix(const QString &code);

    // Lines and boxes between two points, twips; width in twips (0 = thin).
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, bool filled = false);
    void setLineWidth(double twips) { m_lineWidth = twips; }
    // A picture scaled into the rectangle (twips), its proportions kept.
    void image(double x1, double y1, double x2, double y2, const QImage &picture);

    // Ends the current page (also an empty one); output goes on a new page.
    void newPage();
    // Writes the document's PDF file (through a temporary file, so a failure
    // never leaves half a file) and sends it to the chosen printer, when there
    // is one (also when the file could not be written); the next output
    // starts a new document. False when the PDF could not be written.
    // Nothing printed: nothing is written, true (laatsteAfdruk().leeg).
    [[nodiscard]] bool endDoc();
    // Writes a document that `teken` paints itself on a device (a grid, the
    // pages of another PDF) the way endDoc() writes its pages: the named
    // document's PDF file, then the chosen printer. `teken` returns false
    // when the device refused it. Reported by laatsteAfdruk() as well.
    [[nodiscard]] bool afdrukken(const std::function<bool(QPagedPaintDevice &)> &teken);
    // Ends the named document without writing it, as endDoc() does when
    // nothing was printed: there was nothing to print (laatsteAfdruk().leeg).
    // Pages waiting are thrown away. True.
    bool geenAfdruk();
    // Throws the document away: nothing is printed, no PDF file is written.
    void killDoc();

    // A document that makes one unit with a file the caller writes beside it
    // (a list's PDF with its text file): from vasthouden() on, each PDF is
    // written whole under a temporary name and waits there, so that the
    // caller puts the pair in place together, with nothing asked in between,
    // and a stop before that leaves the earlier pair as it was. plaatsen()
    // renames the waiting files into place, in the order written, and
    // returns those that could not be (their earlier file stays);
    // verwerpen() throws them away and returns their names. Both end the
    // holding; the paper went to the chosen printer at endDoc() all the same.
    void vasthouden() { m_vasthouden = true; }
    [[nodiscard]] QStringList plaatsen();
    QStringList verwerpen();
    // Something has been printed on the current page.
    bool pageHasOutput() const { return m_pageHasOutput; }
    // A document is open (pages wait for endDoc or killDoc).
    bool documentOpen() const { return !m_pages.empty(); }

private:
    struct Op {
        enum Kind { Text, Line, Box, FilledBox, Kix, Image } kind;
        QPointF a, b;      // twips: text/kix position, or the two corners
        QString text;
        QFont font;        // logical font (family, points, bold, italic)
        double width = 0;  // pen width, twips
        QImage picture = QImage();
    };
    struct Page {
        QPageSize size;
        QPageLayout::Orientation orientation;
        std::vector<Op> ops;
    };
    Page &currentPage();
    void addOp(Op op);
    QPageLayout::Orientation qtOrientation() const;
    QFont deviceFont(const QFont &font, QPaintDevice *device = nullptr) const;
    // Where an operation draws on its page, twips.
    QRectF opRect(const Op &op) const;
    // How a page is drawn so that it keeps inside the printable area: the
    // scale and the shift (twips) of its paper's pages.
    struct Inpassing {
        double schaal = 1;
        QPointF verschuiving;
    };
    std::vector<Inpassing> inpassen() const;
    void render(QPainter &painter, const Page &page, QPaintDevice &device, const Inpassing &in) const;
    // Paints every page on `device`; false when it refused a page.
    bool renderAll(QPagedPaintDevice &device) const;
    using Tekenaar = std::function<bool(QPagedPaintDevice &)>;
    bool pdfSchrijven(const QString &bestand, const Tekenaar &teken);
    Afdruk::Printer naarPrinter(const Tekenaar &teken);
    void reset();
    // The name served its document: the next one is named anew.
    void naamVergeten();

    // Measures text only (never painted on): a PDF device, so that measures
    // are the same whether a printer is installed or not.
    std::unique_ptr<QPrinter> m_printer;
    std::vector<Page> m_pages;
    QString m_documentName;
    QString m_titel;
    QString m_map;         // folder of the next document's PDF, empty: documentFolder()
    QString m_vastBestand; // the file the next document goes into, whatever its name
    QString m_printerkeuze;
    std::function<bool(const QString &)> m_bewaarder;
    Afdruk m_laatste;
    bool m_wegGemeld = false;
    QFont m_font;
    QPointF m_pos;
    QPageSize m_pageSize;
    int m_orientation = Portrait;
    int m_page = 1;
    int m_copies = 1;
    double m_lineWidth = 0;
    bool m_pageHasOutput = false;  // the current page is m_pages.back()
    bool m_vasthouden = false;
    struct Wachtend {
        QString tijdelijk, bestand;
    };
    std::vector<Wachtend> m_wachtend;   // written, not yet in place
};

// The program's one page printer.
PagePrinter &printer();

// A document name as a file name: characters that cannot stand in one become
// "_", one ".pdf" at the end. Empty for a name that makes no file.
QString pdfBestandsnaam(const QString &naam);

// The name of a new document of a kind that is never printed again but made
// anew (an invoice): `naam` when no PDF of that name stands in `map` (the
// "output" folder when empty), else `naam` with the first free number
// ("-2", "-3", ...), so that it never replaces an earlier one.
QString nieuweDocumentnaam(const QString &naam, const QString &map = QString());

// The system's printers, as the page printer sees them; tests put in printers
// of their own.
class Printerstelsel {
public:
    virtual ~Printerstelsel() = default;
    // The names of the printers that can be printed on now.
    virtual QStringList printers() const;
    // A device that prints `document` on `printer`; nullptr when it cannot
    // be opened. Painting on it ends with QPainter::end(), whose result says
    // whether the printer took the job.
    virtual std::unique_ptr<QPagedPaintDevice> apparaat(const QString &printer, const QString &document, int kopieen);
};
Printerstelsel &printerstelsel();
// nullptr: the system's printers again.
void setPrinterstelsel(std::shared_ptr<Printerstelsel> stelsel);

// The four bars of one KIX character: for each bar whether it reaches up
// (ascender) and down (descender); neither is the short tracker bar. Returns
// false for a character outside 0-9 A-Z.
struct KixBar {
    bool up = false;
    bool down = false;
};
bool kixBars(QChar c, KixBar bars[4]);

} // namespace qor
