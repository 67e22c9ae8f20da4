#include "race_setup/releasesites.h"

#include "core/coordinaten.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "platform/safefile.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace qor::losplaats {

namespace {

struct Model {
    Grid flexlos;
    bool geladen = false;
    // The table holds a change the file does not: the load's own sorting
    // and tidying is none, so a table only looked at is never written.
    bool gewijzigd = false;
};
std::unique_ptr<Model> g_model;

Model &model()
{
    if (!g_model) {
        g_model = std::make_unique<Model>();
        Model *m = g_model.get();
        QObject::connect(&m->flexlos, &Grid::cellChanged, [m] { m->gewijzigd = true; });
        QObject::connect(&m->flexlos, &Grid::dataReset, [m] { m->gewijzigd = true; });
    }
    return *g_model;
}

struct KolomOpmaak {
    const char *kop;
    int breedte;
    bool verborgen;
    int uitlijning;
};
constexpr int Links = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int Midden = Qt::AlignCenter;
constexpr int Rechts = Qt::AlignRight | Qt::AlignVCenter;
const KolomOpmaak opmaak[Kolommen] = {
    {"", 2500, true, Links},
    {"Naam losplaats", 2500, false, Links},
    {" Vracht centen", 1500, false, Rechts},
    {"       Xas NPO", 1115, true, Links},
    {"       Yas NPO", 1115, true, Links},
    {"    GPS Noord", 1500, false, Rechts},
    {"GPS +Oost/-W", 1500, false, Rechts},
    {"Basisafstand", 1215, false, Rechts},
    {" Breedtegraad", 1215, true, Links},
    {"     Afstand in meters", 1615, true, Links},
    {"    NPO-code", 1250, false, Rechts},
    {"Selectie", 1000, false, Midden},
};

} // namespace

Grid &tabel()
{
    return model().flexlos;
}

bool geladen()
{
    return model().geladen;
}

QString bestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\losplaatsen.grd"));
}

void opmaken(Grid &flexlos)
{
    if (flexlos.rows() < 1)
        flexlos.setRows(1);
    flexlos.setCols(Kolommen);
    flexlos.setFixedRows(1);
    flexlos.setFixedCols(1);
    for (int c = 0; c < Kolommen; ++c) {
        flexlos.setTextMatrix(0, c, QString::fromLatin1(opmaak[c].kop));
        flexlos.setColWidth(c, opmaak[c].breedte);
        flexlos.setColHidden(c, opmaak[c].verborgen);
        flexlos.setColAlignment(c, opmaak[c].uitlijning);
    }
    flexlos.setColDataType(Selectie, ColType::Boolean);
    // A site's name becomes the race's name, which keeps no more than this.
    flexlos.setColMaxLength(Naam, programma::Naamlengte);
    for (int r = 1; r < flexlos.rows(); ++r) {
        if (flexlos.cellChecked(r, Selectie) == CellCheck::None)
            flexlos.setCellChecked(r, Selectie, CellCheck::Unchecked);
    }
    flexlos.setEditable(true);
}

QString coordinaat(const QString &tekst)
{
    return coordinaatveld(tekst);
}

void laden()
{
    Model &m = model();
    Grid &flexlos = m.flexlos;
    const QString pad = paths::existingNoCase(bestand());
    if (QFileInfo::exists(pad))
        flexlos.loadGrid(pad, GridSave::DataOnly);
    else
        flexlos.setRows(1);   // loaded again: no site that is not stored stays
    opmaken(flexlos);
    for (int r = 1; r < flexlos.rows(); ++r) {
        flexlos.setTextMatrix(r, GpsNoord, coordinaat(flexlos.textMatrix(r, GpsNoord)));
        flexlos.setTextMatrix(r, GpsOost, coordinaat(flexlos.textMatrix(r, GpsOost)));
    }
    flexlos.sort(Naam, SortOrder::Ascending);
    flexlos.setCurrent(flexlos.rows() > 1 ? 1 : 0, 1);
    m.geladen = true;
    m.gewijzigd = false;
}

bool bewaren()
{
    if (!tabel().saveGrid(bestand(), GridSave::DataOnly))
        return false;
    model().gewijzigd = false;
    return true;
}

void ontladen()
{
    Model &m = model();
    // The window reported a failed save when it closed; an unload saves what
    // a later change made, and may fail again for the same reason. A table
    // nobody changed is left as its file holds it.
    if (m.geladen && m.gewijzigd)
        (void)bewaren();
    g_model.reset();
}

namespace {

bool cijfers(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// One code: the same text, or the same number however many leading zeros
// each side writes ("601" is site "0601").
bool zelfdeCode(const QString &a, const QString &b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    return cijfers(a) && cijfers(b) && a.toLongLong() == b.toLongLong();
}

} // namespace

int zoek(const Grid &flexlos, const QString &code)
{
    const QString gezocht = code.trimmed();
    if (gezocht.isEmpty())
        return -1;
    for (int r = 1; r < flexlos.rows(); ++r) {
        if (zelfdeCode(flexlos.textMatrix(r, NpoCode).trimmed(), gezocht))
            return r;
    }
    return -1;
}

int importeerLP(Grid &flexlos, const QByteArray &inhoud, QStringList *fouten)
{
    int gelezen = 0;
    int nummer = 0;
    static const QRegularExpression regeleinde(QStringLiteral("\r\n|\n|\r"));
    for (const QString &regel : codec::decodeText(inhoud).split(regeleinde)) {
        ++nummer;
        if (!regel.startsWith(QLatin1Char('1')))
            continue;
        const QString code = regel.mid(1, 4);
        if (code.trimmed().isEmpty()) {
            if (fouten)
                *fouten << QStringLiteral("Regel %1: geen losplaatscode (%2)").arg(nummer).arg(regel.left(25).trimmed());
            continue;
        }
        int r = zoek(flexlos, code);
        if (r < 0) {
            flexlos.setRows(flexlos.rows() + 1);
            r = flexlos.rows() - 1;
            flexlos.setCellChecked(r, Selectie, CellCheck::Unchecked);
        }
        flexlos.setCurrent(r, flexlos.col());
        flexlos.setTextMatrix(r, Naam, regel.mid(5, 20));
        flexlos.setTextMatrix(r, GpsNoord, regel.mid(45, 10));
        flexlos.setTextMatrix(r, GpsOost, regel.mid(55, 10));
        flexlos.setTextMatrix(r, NpoCode, code);
        ++gelezen;
    }
    return gelezen;
}

bool kopieer(const QString &van, const QString &naar)
{
    const QFileInfo bron(van);
    const QFileInfo doel(naar);
    if (!bron.isFile())
        return false;
    if (doel.exists() && bron.canonicalFilePath() == doel.canonicalFilePath())
        return true;
    QFile in(van);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhoud = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QDir().mkpath(doel.absolutePath());
    return saveFile(naar, inhoud);
}

void kiezen(int row)
{
    const Grid &flexlos = tabel();
    Globals &g = globals();
    g.vrachtcenten = 0;
    g.wedvlucht = values::padRight(flexlos.textMatrix(row, Naam), programma::Naamlengte);
    g.programmalengte = flexlos.textMatrix(row, GpsOost);
    g.programmabreedte = flexlos.textMatrix(row, GpsNoord);
    g.basisafstand = values::Val(flexlos.textMatrix(row, Basisafstand));
    g.npo_loscode = qint32(values::CLng(values::Val(flexlos.textMatrix(row, NpoCode))));
    g.losplaatslengte = g.programmalengte;
    g.losplaatsbreedte = g.programmabreedte;
    const double vracht = values::Val(flexlos.textMatrix(row, Vracht));
    if (vracht != 0)
        g.vrachtcenten = vracht;
}

} // namespace qor::losplaats
