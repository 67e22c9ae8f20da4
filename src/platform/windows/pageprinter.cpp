#include "platform/windows/pageprinter.h"
#include "platform/windows/documentfolder.h"

#include "platform/faults.h"
#include "platform/fonts.h"
#include "platform/windows/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstdio>

namespace qor {

namespace {
// A PDF file chosen that no document has been named for or printed into
// yet: it serves the next document, whatever its name.
const QString kUnclaimed = QStringLiteral("\x01");
} // namespace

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
    const QSizeF sheet = perUnit > 0 ? size.definitionSize() * perUnit
                                     : QSizeF(size.sizePoints()) * PagePrinter::kTwipsPerPoint;
    const QSizeF whole(qRound(sheet.width()), qRound(sheet.height()));
    return orientation == QPageLayout::Landscape ? whole.transposed() : whole;
}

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
    const int row = index / 6, column = index % 6;
    for (int i = 0; i < 4; ++i) {
        bars[i].up = patterns[row][i];
        bars[i].down = patterns[column][i];
    }
    return true;
}

PagePrinter::PagePrinter()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_font(QStringLiteral("Arial")),
      m_pageSize(QPageSize::A4)
{
    m_font.setPointSizeF(10);
    m_printer->setFullPage(true);
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::setOutputPdf(const QString &file)
{
    if (documentOpen())
        afdrukresultaat(endDoc(), m_documentName);   // the pending document goes out first
    m_pdfFile = QFileInfo(file).absoluteFilePath();
    m_pdfDocument = kUnclaimed;
    m_outputChosen = true;
}

void PagePrinter::forgetOutput()
{
    setOutputPrinter();
    m_outputChosen = false;
}

void PagePrinter::setDocumentName(const QString &name)
{
    m_documentName = name;
    m_printer->setDocName(name);
    if (!toPdf() || name.isEmpty() || name == m_pdfDocument)
        return;
    if (m_pdfDocument == kUnclaimed) {
        // The file was chosen for this document.
        m_pdfDocument = name;
        return;
    }
    // Characters that cannot stand in a file name become "_".
    QString file = name.trimmed();
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : file)
        if (bad.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    // A name that already ends in ".pdf" keeps its one extension.
    if (file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file.chop(4);
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        return;
    if (documentOpen())
        afdrukresultaat(endDoc(), m_documentName);   // the pending document goes out first
    const QString eigen = documentFolder();
    const QString map = eigen.isEmpty() ? QFileInfo(m_pdfFile).absolutePath() : eigen;
    QDir().mkpath(map);
    m_pdfFile = map + QLatin1Char('/') + file + QStringLiteral(".pdf");
    m_pdfDocument = name;
}

namespace {
QString &documentFolderSetting()
{
    static QString folder;
    return folder;
}
} // namespace

void setDocumentFolder(const QString &folder)
{
    documentFolderSetting() = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

QString documentFolder()
{
    return documentFolderSetting();
}

void PagePrinter::setOutputPrinter(const QString &printerName)
{
    if (documentOpen())
        afdrukresultaat(endDoc(), m_documentName);   // the pending document goes out first
    m_pdfFile.clear();
    m_printer->setOutputFileName(QString());
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setPrinterName(printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName);
    m_outputChosen = true;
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

void PagePrinter::setCopies(int copies)
{
    m_copies = std::max(1, copies);
}

QFont PagePrinter::deviceFont(const QFont &font) const
{
    QFont f(font, m_printer.get());
    const QString family = installedFamily(font.family());
    if (family != font.family()) {
        f.setFamilies({family});
        f.setStyleHint(family == kMonoFont ? QFont::TypeWriter : QFont::SansSerif);
    }
    return f;
}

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

void PagePrinter::printKix(const QString &code)
{
    if (kixLength(code) == 0)
        return;
    addOp({Op::Kix, m_pos, {}, code, m_font});
    m_pos.rx() += kixLength(code) * 4 * kKixPitch * kixScale(m_font);
}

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

void PagePrinter::newPage()
{
    currentPage();  // an empty page still counts as a sheet
    m_pageHasOutput = false;
    ++m_page;
    m_pos = {0, 0};
}

void PagePrinter::render(QPainter &painter, const Page &page) const
{
    const double scale = m_printer->resolution() / kTwipsPerInch;
    auto dev = [scale](QPointF p) { return p * scale; };
    for (const Op &op : page.ops) {
        switch (op.kind) {
        case Op::Text: {
            const QFont font = deviceFont(op.font);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(font, m_printer.get());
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
            QSizeF maat = QSizeF(op.picture.size()).scaled(vak.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(vak.topLeft(), maat), op.picture);
            break;
        }
        case Op::Kix: {
            const double k = kixScale(op.font);
            const double full = kKixFullHeight * k, tracker = kKixTracker * k;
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
}

bool PagePrinter::endDoc()
{
    if (m_pages.empty()) {
        reset();
        return true;
    }
    QString temp;
    if (toPdf()) {
        QDir().mkpath(QFileInfo(m_pdfFile).absolutePath());
        temp = m_pdfFile + QStringLiteral(".part");
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(temp);
        m_printer->setDocName(QFileInfo(m_pdfFile).completeBaseName());
    }
    m_printer->setCopyCount(m_copies);
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(m_pages.front().size, m_pages.front().orientation, QMarginsF()));

    // A printer told to fail (the fault seam) refuses the document as a
    // broken device would: nothing reaches paper or file.
    bool ok = false;
    QPainter painter;
    if (faults::allowed(faults::Writer::Printer, 1) == 1 && painter.begin(m_printer.get())) {
        ok = true;
        for (size_t i = 0; i < m_pages.size(); ++i) {
            if (i > 0) {
                m_printer->setPageLayout(QPageLayout(m_pages[i].size, m_pages[i].orientation, QMarginsF()));
                ok = m_printer->newPage() && ok;
            }
            render(painter, m_pages[i]);
        }
        ok = painter.end() && ok;
    }
    if (toPdf()) {
        if (m_pdfDocument == kUnclaimed)
            m_pdfDocument.clear();   // served a document without a name
        // rename() replaces the old file in one step.
        ok = ok && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(m_pdfFile).constData()) == 0;
        if (!ok)
            QFile::remove(temp);
        m_printer->setOutputFileName(QString());
    }
    reset();
    return ok;
}

void PagePrinter::killDoc()
{
    reset();
}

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
