// Both program editors against the simulator on a pseudo-terminal, driven with the mouse and the
// keys: a failed, timed-out, aborted or good list read changes no program and marks none,
// also when the operator then clicks into the value editors and onto another row; a typed
// value is stored and marked. A read that ran out of the editor's time, queued or running,
// changes nothing after the box, neither an edit nor a list written then.

#include "uebertragung_ablauf.h"

#include "support/uOberflaeche.h"
#include "support/uShowbox.h"

class TestEditorUebertragung : public QObject
{
    Q_OBJECT
    std::unique_ptr<PtyFensterumgebung> u;

private slots:
    void initTestCase()
    {
        OberflaecheEinrichten();
    }
    void init()
    {
        u = std::make_unique<PtyFensterumgebung>(13);
        QVERIFY2(u->leitung.laeuft(), qPrintable(u->leitung.fehler()));
        QVERIFY(u->anschliessen());
        QVERIFY(u->angeschlossen());
    }
    void cleanup()
    {
        ShowboxenFreigeben();
        ProgrammSanduhr(false);
        u.reset();
    }

    void gaerprogramme_data() { UebertragungsAblaeufe(); }
    void gaerprogramme() { UebertragungDurchspielen<Gaer>(*u); }
    void nivorell_data() { UebertragungsAblaeufe(); }
    void nivorell() { UebertragungDurchspielen<Nivorell>(*u); }
    void zeitueberschreitungGaer_data() { ZeitablaufFaelle(); }
    void zeitueberschreitungGaer() { ZeitablaufDurchspielen<Gaer>(*u); }
    void zeitueberschreitungNivorell_data() { ZeitablaufFaelle(); }
    void zeitueberschreitungNivorell() { ZeitablaufDurchspielen<Nivorell>(*u); }
};

QTEST_MAIN(TestEditorUebertragung)
#include "tst_editor_uebertragung.moc"
