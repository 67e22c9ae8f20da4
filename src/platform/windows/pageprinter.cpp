/*
 * Collects text, lines, boxes, images and KIX bars as operations in twips, grouped in pages, and
 * draws them when the document ends. endDoc() plays the same pages into a PDF first and then onto
 * the chosen printer, if there is one. print() and the drawing calls share the cursor m_pos and
 * the page opened by currentPage(). A document with pages needs a usable name or a fixed file
 * before endDoc(); once printed, both are forgotten. PDFs can be held back as temporary files
 * until plaatsen() renames them or verwerpen() removes them.
 */
#include "platform/windows/pageprinter.h"
#include "platform/windows/documentfolder.h"

#include "platform/faults.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qor {

namespace {

// KIX bar geometry at a font size of 10 points (the bar-code font's usual
// size on labels): 22 bars to the inch, bars half a millimetre wide, full bars
// 5 mm high with a 1.3 mm tracker in the middle. Other sizes scale with it.
constexpr double kKixPitch = 1440.0 / 22.0;
constexpr double kKixBarWidth = 0.5 * PagePrinter::kTwipsPerMm;
constexpr double kKixFullHeight = 5.0 * PagePrinter::kTwipsPerMm;
constexpr double kKixTracker = 1.3 * PagePrinter::kTwipsPerMm;

// The thinnest line drawn: what shows on paper and on screen alike.
constexpr double kThinLine = 1440.0 / 200.0;

const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// A font sized in pixels has a point size of -1 and takes the 10 point geometry; 20 points doubles
// it.
double kixScale(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() / 10.0 : 1.0;
}

// Width and height of a sheet in twips, whole twips as the printer reports
// them. Taken from the size as the paper is defined (A4 in millimetres, Letter
// in inches), as the rounded sizes in other units are a few twips off.
QSizeF sheetTwips(const QPageSize &size, QPageLayout::Orientation orientation)
{
    double perUnit = 0;
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter: perUnit = PagePrinter::kTwipsPerMm; break;
    case QPageSize::Inch: perUnit = PagePrinter::kTwipsPerInch; break;
    case QPageSize::Point: perUnit = PagePrinter::kTwipsPerPoint; break;
    default: break;
    }
    // A4 is 210 x 297 mm, or 11906 x 16838 twips; its size in whole points, 595 x 842, would give
    // 11900 x 16840. The points serve for papers defined in a unit not listed above.
    const QSizeF sheet = perUnit > 0 ? size.definitionSize() * perUnit
                                     : QSizeF(size.sizePoints()) * PagePrinter::kTwipsPerPoint;
    const QSizeF whole(qRound(sheet.width()), qRound(sheet.height()));
    return orientation == QPageLayout::Landscape ? whole.transposed() : whole;
}

// Counts the characters that have bars. Measuring, cursor movement and drawing skip the others
// alike, so a space or dash in the code takes no width.
int kixLength(const QString &code)
{
    KixBar bars[4];
    int n = 0;
    for (QChar c : code)
        if (kixBars(c, bars))
            ++n;
    return n;
}

} // namespace

// For a character outside kAlphabet the result is false and `bars` stays as it was; small letters
// count as capitals.
bool kixBars(QChar c, KixBar bars[4])
{
    // The 36 symbols stand in a 6 x 6 square: the row picks which two of the
    // four bars reach up, the column which two reach down, both from the same
    // six "two of four" patterns (bars 3+4, 2+4, 2+3, 1+4, 1+3, 1+2).
    static const bool patterns[6][4] = {
        {false, false, true, true}, {false, true, false, true}, {false, true, true, false},
        {true, false, false, true}, {true, false, true, false}, {true, true, false, false},
    };
    const int index = kAlphabet.indexOf(c.toUpper());
    if (index < 0)
        return false;
    // 'A' stands at index 10, so row 1 and column 4: bars 2 and 4 reach up, bars 1 and 3 reach
    // down. The order of kAlphabet therefore decides the bars.
    const int row = index / 6, column = index % 6;
    for (int i = 0; i < 4; ++i) {
        bars[i].up = patterns[row][i];
        bars[i].down = patterns[column][i];
    }
    return true;
}

// m_printer is the device that text is measured on and whose resolution the PDF takes; the
// documents themselves go to a QPdfWriter or to a device from Printerstelsel.
PagePrinter::PagePrinter()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_font(QStringLiteral("Arial")),
      m_pageSize(QPageSize::A4)
{
    m_font.setPointSizeF(10);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setFullPage(true);
}

PagePrinter::~PagePrinter() = default;

// Turns a document name into a file name: "Uitslag 3/4" becomes "Uitslag 3_4.pdf". An empty result
// means the name cannot be used, which holds for blank names, ".pdf" alone and names that start
// with a dot.
QString pdfBestandsnaam(const QString &naam)
{
    QString file = naam.trimmed();
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : file)
        if (bad.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    // A name that already ends in ".pdf" (".PDF") keeps its one extension.
    QString extensie = QStringLiteral(".pdf");
    if (file.endsWith(extensie, Qt::CaseInsensitive)) {
        extensie = file.right(4);
        file.chop(4);
    }
    // Trimmed again, as taking off the extension can bare a space: "lijst .pdf" becomes
    // "lijst.pdf".
    file = file.trimmed();
    if (file.isEmpty() || file.startsWith(QLatin1Char('.')))
        return {};
    return file + extensie;
}

// Looks for a name whose PDF does not exist yet, counting from 2: with "Lijst.pdf" and
// "Lijst-2.pdf" in the folder, "Lijst" gives "Lijst-3".
QString nieuweDocumentnaam(const QString &naam, const QString &map)
{
    QString basis = naam.trimmed();
    if (basis.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        basis.chop(4);
    const QDir folder(map.isEmpty() ? documentFolder() : map);
    QString kandidaat = basis;
    for (int n = 2; QFileInfo::exists(folder.filePath(pdfBestandsnaam(kandidaat))); ++n)
        kandidaat = basis + QStringLiteral("-%1").arg(n);
    return kandidaat;
}

// Starts or continues a document: the same name and folder keep the pages collected so far. The
// folder is compared as an absolute path. The copies go back to 1 either way, so setCopies()
// belongs after this call.
void PagePrinter::setDocument(const QString &naam, const QString &map)
{
    const QString absmap = map.isEmpty() ? QString() : QFileInfo(map).absoluteFilePath();
    if (documentOpen() && (naam != m_documentName || absmap != m_map))
        afdrukresultaat(endDoc(), m_documentName);   // the pending document goes out first
    m_documentName = naam;
    m_titel.clear();
    m_map = absmap;
    m_copies = 1;
}

void PagePrinter::setOutputPdf(const QString &file)
{
    const QFileInfo info(file);
    setDocument(info.completeBaseName(), info.absolutePath());
    // Set after setDocument(), which may still send out a pending document: pdfFile() would
    // otherwise give that one this path, and finishing it would clear the path again.
    m_vastBestand = info.absoluteFilePath();
}

// A path from setOutputPdf() goes before the name and is taken as it stands, without
// pdfBestandsnaam(). Empty when the name is unusable; afdrukken() then refuses the document.
QString PagePrinter::pdfFile() const
{
    if (!m_vastBestand.isEmpty())
        return m_vastBestand;
    const QString bestand = pdfBestandsnaam(m_documentName);
    if (bestand.isEmpty())
        return {};
    return QDir(m_map.isEmpty() ? documentFolder() : m_map).filePath(bestand);
}

// True on the first call, then false until a printer is set again, a print succeeds on paper or
// forgetOutput() runs, so a caller can report a lost printer once.
bool PagePrinter::wegMelden()
{
    if (m_wegGemeld)
        return false;
    m_wegGemeld = true;
    return true;
}

// The choice is in force even when saving it fails; the result tells whether m_bewaarder took it.
// Without an m_bewaarder it counts as saved.
bool PagePrinter::kiesPrinter(const QString &naam)
{
    m_printerkeuze = naam.trimmed();
    m_wegGemeld = false;
    return !m_bewaarder || m_bewaarder(m_printerkeuze);
}

void PagePrinter::printerOvernemen(const QString &naam)
{
    m_printerkeuze = naam.trimmed();
    m_wegGemeld = false;
}

void PagePrinter::setPrinterkeuzeBewaarder(std::function<bool(const QString &)> bewaar)
{
    m_bewaarder = std::move(bewaar);
}

// The collected pages and the held PDFs are dropped first, unprinted; pages left open could still
// go out at the next setDocument().
void PagePrinter::forgetOutput()
{
    killDoc();
    (void)verwerpen();
    m_printerkeuze.clear();
    m_bewaarder = nullptr;
    m_documentName.clear();
    m_map.clear();
    m_vastBestand.clear();
    m_copies = 1;
    m_laatste = Afdruk();
    m_wegGemeld = false;
}

namespace {
QString &documentFolderSetting()
{
    static QString folder;
    return folder;
}

std::shared_ptr<Printerstelsel> &stelselInGebruik()
{
    static std::shared_ptr<Printerstelsel> stelsel;
    return stelsel;
}
} // namespace

void setDocumentFolder(const QString &folder)
{
    documentFolderSetting() = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

QString documentFolder()
{
    if (!documentFolderSetting().isEmpty())
        return documentFolderSetting();
    return paths::join(paths::defaultProgramFolder(), QStringLiteral("output"));
}

QStringList Printerstelsel::printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

// A null result means the printer is unknown, which naarPrinter() reports as refused. Positions
// count from the paper's edge, as in the PDF; inpassen() brings the content within the margins.
std::unique_ptr<QPagedPaintDevice> Printerstelsel::apparaat(const QString &printer, const QString &document,
                                                            int kopieen)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return nullptr;
    // A printer of its own for every job: one that failed never blocks the next.
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::NativeFormat);
    p->setDocName(document);
    p->setCopyCount(kopieen);
    p->setFullPage(true);
    return p;
}

// Makes the standard Printerstelsel on first use, and again after setPrinterstelsel() was given
// null. Do not keep the reference across setPrinterstelsel(), which may destroy the object.
Printerstelsel &printerstelsel()
{
    auto &stelsel = stelselInGebruik();
    if (!stelsel)
        stelsel = std::make_shared<Printerstelsel>();
    return *stelsel;
}

void setPrinterstelsel(std::shared_ptr<Printerstelsel> stelsel)
{
    stelselInGebruik() = std::move(stelsel);
}

void PagePrinter::setFontName(const QString &name)
{
    if (!name.trimmed().isEmpty())
        m_font.setFamily(name);
}

void PagePrinter::setFontSize(double points)
{
    if (points > 0)
        m_font.setPointSizeF(points);
}

// The KIX font is offered without being installed, as its bars are drawn here and need no font.
QStringList PagePrinter::fonts() const
{
    QStringList list = QFontDatabase::families();
    if (!list.contains(kKixFont))
        list << kKixFont;
    return list;
}

QPageLayout::Orientation PagePrinter::qtOrientation() const
{
    return m_orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PagePrinter::setOrientation(int orientation)
{
    if (orientation == Portrait || orientation == Landscape)
        m_orientation = orientation;
}

int PagePrinter::paperSize() const
{
    const int code = m_pageSize.windowsId();
    return code > 0 ? code : kPaperUser;
}

// Unknown codes and kPaperUser leave the paper as it was. A new size holds from the next page that
// opens, as a page keeps its own copy.
void PagePrinter::setPaperSize(int code)
{
    if (code <= 0 || code == kPaperUser)
        return;
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id != QPageSize::Custom)
        m_pageSize = QPageSize(id);
}

double PagePrinter::pageWidth() const
{
    return sheetTwips(m_pageSize, qtOrientation()).width();
}

double PagePrinter::pageHeight() const
{
    return sheetTwips(m_pageSize, qtOrientation()).height();
}

// Zero copies skip the printer while the PDF is still written. A negative count becomes zero.
void PagePrinter::setCopies(int copies)
{
    m_copies = std::max(0, copies);
}

// The font is tied to the device, so its point size follows that device's resolution. Measuring
// and drawing both replace a missing family through here; different substitutes would make the
// widths differ from the printed text.
QFont PagePrinter::deviceFont(const QFont &font, QPaintDevice *device) const
{
    QFont f(font, device ? device : m_printer.get());
    const QString family = installedFamily(font.family());
    if (family != font.family()) {
        f.setFamilies({family});
        f.setStyleHint(family == kMonoFont ? QFont::TypeWriter : QFont::SansSerif);
    }
    return f;
}

// The width in twips of the widest line. A KIX symbol takes four bars at 1440 / 22 twips, 261.8 at
// 10 points, so six symbols are about 1571 wide. Other text is measured in dots: 300 dots at 600
// to the inch make 720 twips.
double PagePrinter::textWidth(const QString &text) const
{
    if (m_font.family() == kKixFont)
        return kixLength(text) * 4 * kKixPitch * kixScale(m_font);
    const QFontMetricsF metrics(deviceFont(m_font), m_printer.get());
    double widest = 0;
    for (const QString &part : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(QString(part).remove(QLatin1Char('\r'))));
    return widest * kTwipsPerInch / m_printer->resolution();
}

double PagePrinter::textHeight(const QString &text) const
{
    const int lines = text.count(QLatin1Char('\n')) + 1;
    if (m_font.family() == kKixFont)
        return lines * kKixFullHeight * kixScale(m_font);
    const QFontMetricsF metrics(deviceFont(m_font), m_printer.get());
    return lines * metrics.lineSpacing() * kTwipsPerInch / m_printer->resolution();
}

// Opens a page at the first output and fixes its paper and orientation there; later changes wait
// for the next page. While m_pageHasOutput is true, m_pages has a last page to return.
PagePrinter::Page &PagePrinter::currentPage()
{
    if (!m_pageHasOutput) {
        m_pages.push_back(Page{m_pageSize, qtOrientation(), {}});
        m_pageHasOutput = true;
    }
    return m_pages.back();
}

void PagePrinter::addOp(Op op)
{
    currentPage().ops.push_back(std::move(op));
}

void PagePrinter::print(const QString &text, bool newline)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString(lines[i]).remove(QLatin1Char('\r'));
        const double height = textHeight();
        // An open page is measured by its own paper, as the settings may have changed since it
        // began.
        const double bottom = m_pageHasOutput
                                  ? sheetTwips(m_pages.back().size, m_pages.back().orientation).height()
                                  : pageHeight();
        // Running off the paper goes on at the top of a new page.
        if (m_pos.y() > 0 && m_pos.y() + height > bottom) {
            const double x = m_pos.x();
            newPage();
            m_pos.setX(x);
        }
        if (m_font.family() == kKixFont) {
            printKix(line);
        } else {
            // A blank line moves the cursor but opens no page: a document of a few blank lines
            // stays empty and ends in geenAfdruk().
            if (!line.isEmpty())
                addOp({Op::Text, m_pos, {}, line, m_font});
            m_pos.rx() += textWidth(line);
        }
        if (newline || i + 1 < lines.size()) {
            m_pos.setX(0);
            m_pos.ry() += height;
        }
    }
}

// A code without a single valid character leaves neither bars nor a page. The step to the right
// equals textWidth() for the same text.
void PagePrinter::printKix(const QString &code)
{
    if (kixLength(code) == 0)
        return;
    addOp({Op::Kix, m_pos, {}, code, m_font});
    m_pos.rx() += kixLength(code) * 4 * kKixPitch * kixScale(m_font);
}

// The line width is stored with the operation, so a later change does not touch lines already
// placed. The cursor ends at the second point, as it does after box() and image().
void PagePrinter::line(double x1, double y1, double x2, double y2)
{
    addOp({Op::Line, {x1, y1}, {x2, y2}, {}, {}, m_lineWidth});
    m_pos = {x2, y2};
}

void PagePrinter::box(double x1, double y1, double x2, double y2, bool filled)
{
    addOp({filled ? Op::FilledBox : Op::Box, {x1, y1}, {x2, y2}, {}, {}, m_lineWidth});
    m_pos = {x2, y2};
}

void PagePrinter::image(double x1, double y1, double x2, double y2, const QImage &picture)
{
    if (picture.isNull())
        return;
    Op op{Op::Image, {x1, y1}, {x2, y2}, {}, {}, 0};
    op.picture = picture;
    addOp(std::move(op));
    m_pos = {x2, y2};
}

// The next page opens at its first output, so one call after a drawn page adds no blank sheet,
// while a second call does.
void PagePrinter::newPage()
{
    currentPage();  // an empty page still counts as a sheet
    m_pageHasOutput = false;
    ++m_page;
    m_pos = {0, 0};
}

// The space an operation takes on paper, in twips, for inpassen(). Text of spaces alone gives an
// empty rectangle and does not count.
QRectF PagePrinter::opRect(const Op &op) const
{
    switch (op.kind) {
    case Op::Text: {
        // The printed letters: the spaces a line is padded with print nothing.
        const QFontMetricsF metrics(deviceFont(op.font), m_printer.get());
        const double perTwip = m_printer->resolution() / kTwipsPerInch;
        qsizetype begin = 0, end = op.text.size();
        while (begin < end && op.text.at(begin).isSpace())
            ++begin;
        while (end > begin && op.text.at(end - 1).isSpace())
            --end;
        if (begin == end)
            return {};
        const double links = metrics.horizontalAdvance(op.text.left(begin)) / perTwip;
        const double rechts = metrics.horizontalAdvance(op.text.left(end)) / perTwip;
        return QRectF(op.a.x() + links, op.a.y(), rechts - links, metrics.height() / perTwip);
    }
    case Op::Kix: {
        const double k = kixScale(op.font);
        return QRectF(op.a, QSizeF(kixLength(op.text) * 4 * kKixPitch * k, kKixFullHeight * k));
    }
    case Op::Line:
    case Op::Box:
    case Op::FilledBox:
    case Op::Image: {
        // Half the pen falls outside the points: at least 3.6 twips, as kThinLine is 7.2. An image
        // has no pen.
        const double half = op.kind == Op::Image ? 0 : std::max(op.width, kThinLine) / 2;
        return QRectF(op.a, op.b).normalized().adjusted(-half, -half, half, half);
    }
    }
    return {};
}

namespace {

// Where [laag, hoog] (scaled by `schaal`) comes to stand within a paper of
// `lengte`: unmoved when it lies inside the margins, else moved in from the
// edge it crosses.
double verschuiving(double laag, double hoog, double lengte, double schaal)
{
    // Were the margin 300 on a paper of 11906, content from 0 to 5000 gives min 300 and moves 300
    // in. From 4000 to 11906, max is -300 and it moves 300 back. Content too long for both margins
    // keeps to the near one.
    const double min = PagePrinter::kRand - laag * schaal;
    const double max = lengte - PagePrinter::kRand - hoog * schaal;
    if (min <= 0 && 0 <= max)
        return 0;
    return min > 0 ? min : std::max(min, max);
}

} // namespace

std::vector<PagePrinter::Inpassing> PagePrinter::inpassen() const
{
    // The pages of one paper and orientation print alike: a list's columns
    // stand at the same place and size on every page, the last one included.
    struct Papier {
        QPageSize size;
        QPageLayout::Orientation orientation;
        QRectF inhoud;
    };
    // Two passes: the content of all pages on a paper must be joined before its scale is known.
    // papierVan holds indexes, as pointers into papieren would not outlive its growth.
    std::vector<Papier> papieren;
    std::vector<size_t> papierVan(m_pages.size());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const Page &page = m_pages[i];
        auto it = std::find_if(papieren.begin(), papieren.end(), [&](const Papier &p) {
            return p.size.isEquivalentTo(page.size) && p.orientation == page.orientation;
        });
        if (it == papieren.end())
            it = papieren.insert(papieren.end(), Papier{page.size, page.orientation, {}});
        for (const Op &op : page.ops) {
            const QRectF r = opRect(op);
            if (!r.isNull())
                it->inhoud = it->inhoud.isNull() ? r : it->inhoud.united(r);
        }
        papierVan[i] = size_t(it - papieren.begin());
    }
    std::vector<Inpassing> perPapier;
    for (const Papier &p : papieren) {
        Inpassing in;
        const QSizeF vel = sheetTwips(p.size, p.orientation);
        const QRectF &r = p.inhoud;
        if (!r.isNull() && r.width() > 0 && r.height() > 0) {
            // Shrinks but does not enlarge, with one factor for both directions. Were kRand 300,
            // A4 would leave 11306, so content 12000 wide gets 0.942. The test above keeps an
            // empty sheet from dividing by zero.
            in.schaal = std::min({1.0, (vel.width() - 2 * kRand) / r.width(), (vel.height() - 2 * kRand) / r.height()});
            in.verschuiving = {verschuiving(r.left(), r.right(), vel.width(), in.schaal),
                               verschuiving(r.top(), r.bottom(), vel.height(), in.schaal)};
        }
        perPapier.push_back(in);
    }
    std::vector<Inpassing> uit;
    for (size_t i = 0; i < m_pages.size(); ++i)
        uit.push_back(perPapier[papierVan[i]]);
    return uit;
}

void PagePrinter::render(QPainter &painter, const Page &page, QPaintDevice &device, const Inpassing &in) const
{
    // Dots per twip: at 600 dots to the inch, 1440 twips become 600 dots.
    const double scale = device.logicalDpiX() / kTwipsPerInch;
    painter.save();
    // The shift comes before the scale, since verschuiving() works it out for content already
    // scaled; the other way round the shift would shrink too.
    painter.translate(in.verschuiving * scale);
    painter.scale(in.schaal, in.schaal);
    auto dev = [scale](QPointF p) { return p * scale; };
    for (const Op &op : page.ops) {
        switch (op.kind) {
        case Op::Text: {
            const QFont font = deviceFont(op.font, &device);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(font, &device);
            // The stored position is the top of the line, while drawText() wants the baseline,
            // hence the ascent.
            painter.drawText(dev(op.a) + QPointF(0, metrics.ascent()), op.text);
            break;
        }
        case Op::Line:
        case Op::Box: {
            QPen pen(Qt::black, std::max(op.width, kThinLine) * scale);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (op.kind == Op::Line)
                painter.drawLine(dev(op.a), dev(op.b));
            else
                painter.drawRect(QRectF(dev(op.a), dev(op.b)).normalized());
            break;
        }
        case Op::FilledBox:
            painter.fillRect(QRectF(dev(op.a), dev(op.b)).normalized(), Qt::black);
            break;
        case Op::Image: {
            const QRectF vak = QRectF(dev(op.a), dev(op.b)).normalized();
            // The picture keeps its proportions and stands in the top left corner of the box;
            // space left over stays blank.
            QSizeF maat = QSizeF(op.picture.size()).scaled(vak.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(vak.topLeft(), maat), op.picture);
            break;
        }
        case Op::Kix: {
            const double k = kixScale(op.font);
            const double full = kKixFullHeight * k, tracker = kKixTracker * k;
            // At 10 points the tracker runs from 1.85 to 3.15 mm of the 5 mm. A bar that reaches
            // up starts at 0, one that reaches down ends at 5, and one that does both is full.
            const double trackerTop = op.a.y() + (full - tracker) / 2;
            double x = op.a.x();
            KixBar bars[4];
            for (QChar c : op.text) {
                if (!kixBars(c, bars))
                    continue;
                for (const KixBar &bar : bars) {
                    const double top = bar.up ? op.a.y() : trackerTop;
                    const double bottom = bar.down ? op.a.y() + full : trackerTop + tracker;
                    painter.fillRect(QRectF(dev({x, top}), dev({x + kKixBarWidth * k, bottom})), Qt::black);
                    x += kKixPitch * k;
                }
            }
            break;
        }
        }
    }
    painter.restore();
}

bool PagePrinter::renderAll(QPagedPaintDevice &device) const
{
    // front() needs at least one page, which endDoc() sees to. The layout is set before the
    // painter begins, and below before newPage(), as it holds for the page that then starts.
    device.setPageLayout(QPageLayout(m_pages.front().size, m_pages.front().orientation, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool ok = true;
    const std::vector<Inpassing> inpassing = inpassen();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(QPageLayout(m_pages[i].size, m_pages[i].orientation, QMarginsF()));
            // newPage() stands first so that it runs even after an earlier failure, which `ok`
            // remembers; painter.end() below does the same.
            ok = device.newPage() && ok;
        }
        render(painter, m_pages[i], device, inpassing[i]);
    }
    return painter.end() && ok;
}

// Draws the PDF beside its final place and renames it when complete, so a failed drawing leaves an
// existing file untouched. While m_vasthouden is set, the rename waits for plaatsen().
bool PagePrinter::pdfSchrijven(const QString &bestand, const Tekenaar &teken)
{
    if (!QDir().mkpath(QFileInfo(bestand).absolutePath()))
        return false;
    // A file told to fail (the fault seam) refuses the document as a full
    // disk would: nothing reaches the file.
    if (faults::allowed(faults::Writer::Printer, 1) != 1)
        return false;
    const QString temp = bestand + QStringLiteral(".part");
    // Asked before the rename, which would make the answer true in any case.
    const bool bestond = QFileInfo::exists(bestand);
    bool ok = false;
    {
        // The inner block destroys the writer before the file is renamed.
        QPdfWriter pdf(temp);
        pdf.setResolution(m_printer->resolution());
        pdf.setTitle(m_titel.isEmpty() ? m_documentName : m_titel);
        pdf.setCreator(QStringLiteral("QOR2000"));
        ok = teken(pdf);
    }
    if (ok && m_vasthouden) {
        // A later document of the same name replaces the earlier one here as
        // it would in place: one temporary file, renamed once.
        if (std::none_of(m_wachtend.begin(), m_wachtend.end(), [&](const Wachtend &w) { return w.bestand == bestand; }))
            m_wachtend.push_back({temp, bestand});
        m_laatste.vervangen = bestond;
        return true;
    }
    // rename() replaces the old file in one step.
    ok = ok && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(bestand).constData()) == 0;
    if (!ok)
        QFile::remove(temp);
    m_laatste.vervangen = ok && bestond;
    return ok;
}

// Ends the holding: the PDFs get their final names, and the result lists those that could not.
// Their temporary files are removed, so a second call does not try them again.
QStringList PagePrinter::plaatsen()
{
    QStringList mislukt;
    for (const Wachtend &w : std::exchange(m_wachtend, {})) {
        if (std::rename(QFile::encodeName(w.tijdelijk).constData(), QFile::encodeName(w.bestand).constData()) != 0) {
            QFile::remove(w.tijdelijk);
            mislukt << w.bestand;
        }
    }
    m_vasthouden = false;
    return mislukt;
}

// Removes the held PDFs without placing them and returns the files they were meant for; what
// already stands there is left alone.
QStringList PagePrinter::verwerpen()
{
    QStringList weg;
    for (const Wachtend &w : std::exchange(m_wachtend, {})) {
        QFile::remove(w.tijdelijk);
        weg << w.bestand;
    }
    m_vasthouden = false;
    return weg;
}

// Geen means that no paper was asked for, Weg that the chosen printer is not in the list now,
// Geweigerd that it gave no device or that drawing failed.
PagePrinter::Afdruk::Printer PagePrinter::naarPrinter(const Tekenaar &teken)
{
    if (m_printerkeuze.isEmpty() || m_copies == 0)
        return Afdruk::Printer::Geen;
    Printerstelsel &stelsel = printerstelsel();
    if (!stelsel.printers().contains(m_printerkeuze))
        return Afdruk::Printer::Weg;
    const std::unique_ptr<QPagedPaintDevice> apparaat =
        stelsel.apparaat(m_printerkeuze, m_titel.isEmpty() ? m_documentName : m_titel, m_copies);
    return apparaat && teken(*apparaat) ? Afdruk::Printer::Afgedrukt : Afdruk::Printer::Geweigerd;
}

// `teken` may run twice, for the PDF and for the paper, so it must not use up what it draws.
bool PagePrinter::afdrukken(const Tekenaar &teken)
{
    // The result takes its copies first, as naamVergeten() clears the name and folder at the end.
    m_laatste = Afdruk();
    m_laatste.document = m_documentName;
    m_laatste.pdf = pdfFile();
    m_laatste.printer = m_printerkeuze;
    m_laatste.kopieen = m_copies;
    if (m_laatste.pdf.isEmpty()) {
        // Every print names what it holds before it prints; a document
        // without a name would land in one shared file over another list.
        qCritical("Een document zonder naam is niet afgedrukt");
        m_laatste.naamloos = true;
        return false;
    }
    m_laatste.pdfGeschreven = pdfSchrijven(m_laatste.pdf, teken);
    m_vastBestand.clear();
    // The paper goes out even when the disk refused the file: a member at
    // the counter takes his copy home all the same.
    m_laatste.printerstand = naarPrinter(teken);
    if (m_laatste.printerstand == Afdruk::Printer::Afgedrukt)
        m_wegGemeld = false;
    naamVergeten();
    return m_laatste.gelukt();
}

bool PagePrinter::geenAfdruk()
{
    // Nothing to write is nothing that failed; a file of the name from an
    // earlier print stays as it is.
    m_laatste = Afdruk();
    m_laatste.document = m_documentName;
    m_laatste.pdf = pdfFile();
    m_laatste.pdfGeschreven = true;
    m_laatste.leeg = true;
    naamVergeten();
    reset();
    return true;
}

bool PagePrinter::endDoc()
{
    if (m_pages.empty())
        return geenAfdruk();
    const bool ok = afdrukken([this](QPagedPaintDevice &device) { return renderAll(device); });
    // The pages go after a failure too, so another try means building the document again.
    reset();
    return ok;
}

void PagePrinter::naamVergeten()
{
    m_documentName.clear();
    m_titel.clear();
    m_map.clear();
    m_vastBestand.clear();
}

// Drops the pages unprinted; unlike endDoc() it keeps the name and folder.
void PagePrinter::killDoc()
{
    reset();
}

// Back to an empty first page. Font, paper, orientation, line width and copies stay as set.
void PagePrinter::reset()
{
    m_pages.clear();
    m_pageHasOutput = false;
    m_page = 1;
    m_pos = {0, 0};
}

PagePrinter &printer()
{
    // Made on first use and gone with the application object, before the
    // printing plug-ins are unloaded.
    static PagePrinter *instance = nullptr;
    // QPrinter needs the application object, so the first call must come after that is made.
    // Clearing the pointer at the end lets a later call make a new instance instead of using a
    // deleted one.
    if (!instance) {
        instance = new PagePrinter;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return *instance;
}

} // namespace qor
