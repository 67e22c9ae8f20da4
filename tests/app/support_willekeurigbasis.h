#pragma once
// What the windows under the random test (platform/support_willekeurig.h)
// share in their set-up: a fresh program folder and program state, the real
// message boxes, restarts asked for but not done, files handed to the
// desktop gathered instead of opened.

#include "platform/support_willekeurig.h"

#include "core/startup.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace qortest::willekeurig {

class Proefbasis : public Proefvenster {
protected:
    // First in openen(): the fresh folder and state.
    void beginnen();
    // Last in afbreken(): the seams back, the folder gone.
    void eindigen();
    // A file of the program folder.
    QString pad(const QString &relatief) const;

    std::unique_ptr<ProgramFolder> m_folder;

private:
    qor::RestartSeam m_seam;
    QStringList m_geopend;
};

// A table file as its window reads it back, one line per row (cells joined
// by "|"): what a stop leaves of it. "(onleesbaar)" when it cannot be read,
// nothing when it is not there.
QStringList gridbestand(const QString &pad, int vanafRij = 0);

} // namespace qortest::willekeurig

namespace qor {
class RecordStore;
struct RecordDefinition;
}

namespace qortest::willekeurig {

// Opens the store at `basis` anew, as the program does after a restart, and
// hands it to `lees`; nothing happens when it cannot be opened. The store is
// closed again afterwards (it reads what another store of the program
// committed).
void winkelLezen(const QString &basis, const qor::RecordDefinition &record,
                 const std::function<void(qor::RecordStore &)> &lees);

} // namespace qortest::willekeurig
