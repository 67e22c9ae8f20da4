#include "core/records.h"

#include "platform/values.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cstdlib>
#include <optional>

namespace qor {

static_assert(lidveld("Pkey") == kPkeyVeld && verveld("Pkey") == kPkeyVeld && hokveld("Pkey") == kPkeyVeld
              && pouleveld("Pkey") == kPkeyVeld && duifveld("Pkey") == kPkeyVeld && klokveld("Pkey") == kPkeyVeld);

namespace {

template <std::size_t N>
QStringList namenlijst(const std::string_view (&namen)[N])
{
    QStringList lijst;
    lijst.reserve(qsizetype(N));
    for (const std::string_view naam : namen)
        lijst << QString::fromLatin1(naam.data(), qsizetype(naam.size()));
    return lijst;
}

// A typed number as the program reads it: blanks do not count, the leading
// number does, halves round to even.
qint64 wholeNumber(const QString &text)
{
    return values::CLng(values::Val(text));
}

} // namespace

const RecordDefinition &LidRecord()
{
    static const RecordDefinition def{
        QStringLiteral("X$*8$*20$*30$*8$*22$*16$*8$*8$*10$*10%%$*4%%%%%%%$*2X$*6XDX$*4$*48$*20$*10$*30$*10$*1$*20$*20$*8$*"
                       "3$*12$*18$*32%"),
        namenlijst(veldnamen::lid)};
    return def;
}

const RecordDefinition &VerenigingRecord()
{
    static const RecordDefinition def{
        QStringLiteral("X$*4$*30$*22$*24$*30$*30$*10$*22$*14%$*5$*23$*2$*23$*10$*32"),
        namenlijst(veldnamen::ver)};
    return def;
}

// The pages of the loft-ring register and the pigeon store, which a race
// file read at a calculation station fills in bulk; a pigeon basketed or
// clocked one at a time still writes only a few of them.
constexpr int kBulkPagina = 16384;

const RecordDefinition &HokringRecord()
{
    static const RecordDefinition def{
        QStringLiteral("$*2X$*10$*1$*3%%X$*8X$*11X$*8$*23$*30XD%"),
        namenlijst(veldnamen::hok), kBulkPagina};
    return def;
}

const RecordDefinition &PouleRecord()
{
    static const RecordDefinition def{
        QString(kPouleTellingen, QLatin1Char('%'))
            + QStringLiteral("X$*4X$*8X$*3X$*11$*8$*8$*8$*8$*8$*8$*8$*8$*3$*2$*5$*2X$*7X$*7%%X$*16%X$*8$*8$*16$*16"),
        namenlijst(veldnamen::poule)};
    return def;
}

const RecordDefinition &DuifRecord()
{
    static const RecordDefinition def{
        QStringLiteral("X$*4X$*8%X%X%%%X$*10%$*6$*6%$*6DX##X$*8X$*12$*3$*2$*2%%X$*32$*4%X%$*1##$*8D$*12$*4$*4$*2$*8$*8$*"
                       "6$*20$*6"),
        namenlijst(veldnamen::duif), kBulkPagina};
    return def;
}

const RecordDefinition &KlokRecord()
{
    static const RecordDefinition def{
        QStringLiteral("X$*4X$*8X$*10%%$*8D%$*8D$*8DX$*16%%$*10$*8$*4"),
        namenlijst(veldnamen::klok)};
    return def;
}

namespace {

// Renames a closed file set, the data file last: until it is there, the set
// does not exist.
bool verplaatsen(const QString &van, const QString &naar)
{
    const QStringList bron = RecordStore::fileSet(van);
    const QStringList doel = RecordStore::fileSet(naar);
    for (int e = int(bron.size()) - 1; e >= 0; --e)
        if (QFileInfo::exists(bron.at(e)) && !QFile::rename(bron.at(e), doel.at(e)))
            return false;
    return true;
}

} // namespace

bool vervangStore(const QString &van, const QString &naar)
{
    return RecordStore::removeFiles(naar) && verplaatsen(van, naar);
}

bool createStore(RecordStore &store, const QString &basePath, const RecordDefinition &record)
{
    // The store is built whole, field names included, under a temporary name
    // and renamed into place: a kill leaves no store or a whole one, never a
    // store that exists but cannot be used.
    const QString tijdelijk = basePath + QStringLiteral("~nieuw");
    // A leftover of a killed run goes; create() would replace it anyway.
    (void)RecordStore::removeFiles(tijdelijk);
    store.setLayout(record.layout);
    store.setFileName(tijdelijk);
    bool ok = store.create(record.pageSize);
    for (int i = 0; ok && i < record.fieldNames.size(); ++i)
        store.setFieldName(i, record.fieldNames.at(i));
    const bool gesloten = store.close();
    ok = ok && gesloten && vervangStore(tijdelijk, basePath);
    store.setFileName(basePath);
    if (!ok) {
        (void)RecordStore::removeFiles(tijdelijk);   // a store is made whole or not at all
        return false;
    }
    return store.open();
}

bool openStore(RecordStore &store, const QString &basePath, const RecordDefinition &record)
{
    store.setLayout(record.layout);
    store.setFileName(basePath);
    if (!store.open())
        return false;
    // A store made before its record gained fields at the end gets them, each
    // record reading them empty (a member store without "Midfond": nobody
    // registered). When that cannot be done the store is used as it is.
    if (store.fieldCount() < RecordStore::layoutFieldCount(record.layout)
        && !store.extendLayout(record.layout, record.fieldNames))
        qWarning("%s", qPrintable(store.lastError()));
    return store.isOpen();
}

namespace {

// The ring number of a key: at least seven digits, as Format's "#0000000"
// writes it. Keys are made for every pigeon of a race file, so the common
// case does not go through the general formatter.
QString ringdeel(qint64 ringNumber)
{
    if (ringNumber >= 0 && ringNumber < 1000000000000000LL)
        return QString::number(ringNumber).rightJustified(7, u'0');
    return values::Format(double(ringNumber), QStringLiteral("#0000000"));
}

// "<year>-<ring number>" for a year and a ring number in the usual range,
// written digit by digit: keys are made for every pigeon of a race file.
std::optional<QString> snelleSleutel(qint64 voor, qint64 ringNumber)
{
    if (voor < 0 || ringNumber < 0 || ringNumber >= 1000000000000000LL)
        return std::nullopt;
    std::array<char16_t, 40> buf{};
    char16_t *const eind = buf.data() + buf.size();
    char16_t *p = eind;
    const auto cijfers = [&p](quint64 n, int minstens) {
        do {
            *--p = char16_t(u'0' + n % 10);
            n /= 10;
            --minstens;
        } while (n > 0 || minstens > 0);
    };
    cijfers(quint64(ringNumber), 7);
    *--p = u'-';
    cijfers(quint64(voor), 1);
    return QString(reinterpret_cast<const QChar *>(p), eind - p);
}

} // namespace

int ringjaar(qint64 year)
{
    return int((year < 0 ? -year : year) % 100);
}

int ringjaar(const QString &year)
{
    return ringjaar(wholeNumber(year));
}

QString ringkey(int ringYear, qint64 ringNumber)
{
    const int jaar = ringjaar(ringYear);
    if (auto s = snelleSleutel(jaar, ringNumber))
        return *std::move(s);
    return QString::number(jaar) + QLatin1Char('-') + ringdeel(ringNumber);
}

QString ringkey(const QString &ringYear, const QString &ringNumber)
{
    return ringkey(ringjaar(ringYear), wholeNumber(ringNumber));
}

bool ringTeLang(qint64 ringNumber)
{
    static_assert(kRingcijfers == 9, "the bound below is 10 to the power kRingcijfers");
    return ringNumber >= 1000000000LL || ringNumber <= -1000000000LL;
}

bool ringTeLang(const QString &ringNumber)
{
    // Read as a double: a number past qint64 is too long as well.
    return std::abs(values::Val(ringNumber)) >= 999999999.5;
}

QString ringTeLangMelding(const QString &ringNumber)
{
    return QStringLiteral("Ringnummer:  %1 is te lang: een ringnummer heeft ten hoogste %2 cijfers!")
        .arg(ringNumber.trimmed())
        .arg(kRingcijfers);
}

bool zoekHokring(RecordStore &hok, int ringYear, qint64 ringNumber, const QString &overslaan)
{
    if (!hok.isOpen())
        return false;
    constexpr int kRing = hokveld("Ringnummer");
    const int jaar = ringjaar(ringYear);
    const QString eigen = overslaan.trimmed();
    const auto nietEigen = [&] { return eigen.isEmpty() || hok.field(kPkeyVeld).toString().trimmed() != eigen; };
    hok.setIndex(kPkeyVeld);
    const QString sleutel = ringkey(jaar, ringNumber);
    if (hok.seek(sleutel) == 0 && nietEigen())
        return true;
    // Older versions kept the year as it was typed, with four digits.
    for (const int eeuw : {2000, 1900}) {
        const QString oud = QString::number(eeuw + jaar) + sleutel.mid(sleutel.indexOf(QLatin1Char('-')));
        if (hok.seek(oud) == 0 && ringjaar(hokringJaar(hok)) == jaar
            && wholeNumber(hok.field(kRing).toString()) == ringNumber && nietEigen())
            return true;
    }
    return false;
}

bool zoekHokring(RecordStore &hok, const QString &ringYear, const QString &ringNumber, const QString &overslaan)
{
    return zoekHokring(hok, ringjaar(ringYear), wholeNumber(ringNumber), overslaan);
}

namespace {

bool leesSleutel(const QString &sleutel, int &jaar, qint64 &nummer)
{
    static const QRegularExpression vorm(QStringLiteral("^(\\d{1,4})-(\\d{1,15})$"));
    const QRegularExpressionMatch m = vorm.match(sleutel.trimmed());
    if (!m.hasMatch())
        return false;
    jaar = ringjaar(m.captured(1).toLongLong());
    nummer = m.captured(2).toLongLong();
    return true;
}

} // namespace

bool zoekHokring(RecordStore &hok, const QString &sleutel)
{
    const QString k = sleutel.trimmed();
    if (!hok.isOpen() || k.isEmpty())
        return false;
    hok.setIndex(kPkeyVeld);
    if (hok.seek(k) == 0)
        return true;
    int jaar = 0;
    qint64 nummer = 0;
    return leesSleutel(k, jaar, nummer) && zoekHokring(hok, jaar, nummer);
}

QString hokringJaar(const RecordStore &hok)
{
    const QString jaar = hok.field(hokveld("Jaar")).toString().trimmed();
    static const QRegularExpression oud(QStringLiteral("^(19|20)(\\d\\d)-\\d+$"));
    if (const QRegularExpressionMatch m = oud.match(hok.field(kPkeyVeld).toString().trimmed());
        m.hasMatch() && jaar == m.captured(1))
        return m.captured(2);
    return jaar;
}

QString eenRingkey(const QString &sleutel)
{
    int jaar = 0;
    qint64 nummer = 0;
    return leesSleutel(sleutel, jaar, nummer) ? ringkey(jaar, nummer) : sleutel.trimmed();
}

bool leesRingkey(const QString &sleutel, int &ringYear, qint64 &ringNumber)
{
    static const QRegularExpression vorm(QStringLiteral("^(\\d{1,2})-(\\d{1,15})$"));
    const QRegularExpressionMatch m = vorm.match(sleutel.trimmed());
    if (!m.hasMatch())
        return false;
    ringYear = m.captured(1).toInt();
    ringNumber = m.captured(2).toLongLong();
    return true;
}

QString duifRingkey(const RecordStore &duif)
{
    const QString jaar = duif.field(duifveld("Jaar")).toString().trimmed();
    const QString ring = duif.field(duifveld("Alu-ring")).toString().trimmed();
    const QString opgeslagen = duif.field(duifveld("Ringkey")).toString().trimmed();
    // A record that holds no year (its number field reads 0) keeps the key
    // it was stored with; year 0 gives the same key in either form.
    if (jaar.isEmpty() || ring.isEmpty() || (wholeNumber(jaar) == 0 && !opgeslagen.isEmpty()))
        return opgeslagen;
    return ringkey(jaar, ring);
}

bool zoekDuif(RecordStore &duif, int ringYear, qint64 ringNumber, const QString &overslaan)
{
    if (!duif.isOpen())
        return false;
    constexpr int kJaar = duifveld("Jaar"), kRing = duifveld("Alu-ring"), kSleutel = duifveld("Ringkey");
    const int jaar = ringjaar(ringYear);
    const QString eigen = overslaan.trimmed();
    const auto dezeRing = [&] {
        return ringjaar(duif.field(kJaar).toString()) == jaar
               && wholeNumber(duif.field(kRing).toString()) == ringNumber
               && (eigen.isEmpty() || duif.field(kPkeyVeld).toString().trimmed() != eigen);
    };
    duif.setIndex(kSleutel);
    // Today's key first; then the one of stores written when the key kept
    // only the year's last digit, which rings ten years apart share.
    const QString sleutels[] = {ringkey(jaar, ringNumber), ringkey(jaar % 10, ringNumber)};
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && sleutels[1] == sleutels[0])
            break;
        if (duif.seek(sleutels[i]) != 0)
            continue;
        for (; !duif.eof() && duif.field(kSleutel).toString().trimmed() == sleutels[i]; duif.moveNext())
            if (dezeRing())
                return true;
    }
    return false;
}

bool zoekDuif(RecordStore &duif, const QString &ringYear, const QString &ringNumber, const QString &overslaan)
{
    return zoekDuif(duif, ringjaar(ringYear), wholeNumber(ringNumber), overslaan);
}

QString klokSleutel(const QString &lidnr, int klokNr)
{
    const int nr = klokNr == 0 ? 1 : klokNr;
    // Two digits as Format's "00" writes them; a key is made for every pigeon of a race file.
    if (nr > 0 && nr < 100)
        return lidnr.trimmed() + QChar(u'0' + nr / 10) + QChar(u'0' + nr % 10);
    return lidnr.trimmed() + values::Format(nr, QStringLiteral("00"));
}

QString klokSleutel(const QString &lidnr, const QString &klokNr)
{
    return klokSleutel(lidnr, int(wholeNumber(klokNr)));
}

} // namespace qor
