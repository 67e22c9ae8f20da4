#pragma once
// A desktop keyring of the test's own on a private session bus, in one of
// the three states a desktop can be in:
//  - Ontgrendeld: a keyring daemon with an unlocked login keyring; secrets
//    are kept;
//  - Weigert: a keyring daemon without a default keyring and nobody to answer
//    its question for a new one (a desktop whose user cancels "Choose password
//    for new keyring"): every write is refused;
//  - Geen: a session bus on which no keyring runs and none can be started.
// The bus starts nothing by itself (no service files), and the daemon ends
// with it. One state per test program: the program's D-Bus connection is
// made once.

#include <QString>
#include <QTemporaryDir>

namespace qortest {

class Sleutelbosdaemon {
public:
    enum class Soort { Ontgrendeld, Weigert, Geen };

    explicit Sleutelbosdaemon(Soort soort);
    ~Sleutelbosdaemon();
    Sleutelbosdaemon(const Sleutelbosdaemon &) = delete;
    Sleutelbosdaemon &operator=(const Sleutelbosdaemon &) = delete;

    bool ok() const { return m_fout.isEmpty(); }
    QString fout() const { return m_fout; }

private:
    QTemporaryDir m_map;
    qint64 m_busPid = 0;
    QString m_fout;
};

} // namespace qortest
