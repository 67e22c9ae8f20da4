// The mail and FTP settings on a desktop whose keyring refuses every
// password (no default keyring, its question answered by nobody).

#include "exchange/support_geheimen.h"

#include <QTest>

class TestSleutelbosWeigert : public QObject {
    Q_OBJECT
private slots:
    void settingsSavedWholePasswordsAskedWhenNeeded()
    {
        qortest::instellingenZonderSleutelbos(qortest::Sleutelbosdaemon::Soort::Weigert);
    }
};

QTEST_MAIN(TestSleutelbosWeigert)
#include "tst_gui_sleutelbosweigert.moc"
