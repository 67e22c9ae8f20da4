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
// A document is kept as a list of pages until endDoc() hands it to the
// printer or writes the PDF file, so that killDoc() really throws it away and
// every page gets the paper and orientation it was started with. Printer
// failures do not stop the print routines (they go on regardless); endDoc()
// tells whether the document got out.

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace qor {

class PagePrinter {
public:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kTwipsPerPoint = 20.0;
    static constexpr double kTwipsPerMm = 1440.0 / 25.4;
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

    // Where the next document goes. A document that is open is ended first.
    void setOutputPdf(const QString &file);
    // The system printer; an empty name means the system's default printer.
    void setOutputPrinter(const QString &printerName = QString());
    bool toPdf() const { return !m_pdfFile.isEmpty(); }
    QString pdfFile() const { return m_pdfFile; }
    // The user (or the program for its own files) has said where prints go.
    bool outputChosen() const { return m_outputChosen; }
    // Back to nothing chosen: the system's default printer until the user
    // chooses (tests start from here).
    void forgetOutput();
    // The name of the document printed next. With PDF output, a document
    // other than the one the PDF file was chosen for goes into a file of its
    // own name in the same folder, so one document never overwrites another.
    void setDocumentName(const QString &name);
    QString documentName() const { return m_documentName; }
    // The underlying printer (the print dialog configures it).
    QPrinter &qprinter() { return *m_printer; }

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
    // Sends the document to the printer or writes the PDF file (through a
    // temporary file, so a failure never leaves half a file); the next output
    // starts a new document. False when the document could not get out.
    // Nothing printed: nothing is sent, true.
    [[nodiscard]] bool endDoc();
    // Throws the document away: nothing is printed, no PDF file is written.
    void killDoc();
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
    QFont deviceFont(const QFont &font) const;
    void render(QPainter &painter, const Page &page) const;
    void reset();

    std::unique_ptr<QPrinter> m_printer;
    std::vector<Page> m_pages;
    QString m_pdfFile;     // target file when printing to PDF
    QString m_pdfDocument; // the document m_pdfFile is named for
    QString m_documentName;
    bool m_outputChosen = false;
    QFont m_font;
    QPointF m_pos;
    QPageSize m_pageSize;
    int m_orientation = Portrait;
    int m_page = 1;
    int m_copies = 1;
    double m_lineWidth = 0;
    bool m_pageHasOutput = false;  // the current page is m_pages.back()
};

// The program's one page printer.
PagePrinter &printer();

// The four bars of one KIX character: for each bar whether it reaches up
// (ascender) and down (descender); neither is the short tracker bar. Returns
// false for a character outside 0-9 A-Z.
struct KixBar {
    bool up = false;
    bool down = false;
};
bool kixBars(QChar c, KixBar bars[4]);

} // namespace qor
