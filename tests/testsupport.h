#pragma once
// Shared seams for the tests: a fresh temporary program folder per test.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

namespace qortest {

// Makes a temporary folder and points the program folder at it for the
// lifetime of the object (the QOR_PROGRAMMAPAD and QOR_WORKDIR environment
// variables). Tests of the core and above also call freshProgram() from
// coresupport.h. Folders are removed afterwards.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

// A write the fixture needs: the test program stops with `why` when it failed.
void fixture(bool ok, const QString &why);

// Waits up to 15 s until a server started as `proces` accepts connections on
// 127.0.0.1:`poort`; false when it did not, or the process ended.
bool wachtOpPoort(int poort, QProcess &proces);

// Reads a whole file as bytes (empty when missing).
QByteArray readAll(const QString &path);
// What tells a file written again from one left alone, even with the same
// bytes: "<size> <inode> <date to the nanosecond>" (empty when missing).
QString bestandsstempel(const QString &path);
// Every file under `map` with its stempel, by its path relative to `map`.
// The database's own working files ("-wal", "-shm") come and go with its
// connections and are left out.
QMap<QString, QString> mapStand(const QString &map);
// The files that came, went or were written between two listings, named.
QStringList standVerschil(const QMap<QString, QString> &voor, const QMap<QString, QString> &na);
// Writes bytes to a file, making its folder.
bool writeAll(const QString &path, const QByteArray &bytes);
// The text of a PDF laid out as printed, pages separated by form feeds
// (empty when pdftotext is missing or fails).
QString pdfTekst(const QString &pdf);
// The words of a PDF that stand outside its printable area (the paper less
// `rand` points on every side: the page printer's margin), each as
// "<file> blz <n>: "<word>" <box> op <paper>"; empty when every word is
// inside. A file that cannot be read or has no pages is one entry too.
QStringList buitenDrukgebied(const QString &pdf, double rand = 12.0);

} // namespace qortest
