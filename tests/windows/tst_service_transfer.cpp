// What the service window shows of a program or weekly-program transfer, on an engine that
// talks to the in-process controller simulator: the program or list read and the memo lines
// only while the transfer's group is visible, the weekly program always.

#include "servicefenster_umgebung.h"
#include "testtexte.h"

#include "controller/uQuorvelTransfer.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Returns an empty list for an empty memo, because QString::split on an empty string yields one
// empty element, which would never equal an expected empty list.
QStringList MemoZeilen(const QPlainTextEdit *m)
{
    const QString t = m->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

QStringList Nummeriert(const QString &Vorsatz, const QString &Nachsatz)
{
    QStringList l;
    for (int k = 1; k <= 9; ++k)
        l << Vorsatz + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + Nachsatz;
    return l;
}

} // namespace

class TestServiceTransfer : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceUmgebung> u;

    TwQuorvel *f() const { return u->fenster.get(); }

    // Picks the group by the kind's prefix: "gaer" and "gaerListe" give GaerProgramm, "nv" and
    // "nvListe" give NivorellProgramm, and anything else (here "woche") gives WochenProgramme.
    QGroupBox *Gruppe(const QString &Art) const
    {
        if (Art.startsWith(QLatin1String("gaer")))
            return f()->GaerProgramm;
        if (Art.startsWith(QLatin1String("nv")))
            return f()->NivorellProgramm;
        return f()->WochenProgramme;
    }

    // What the window shows of the kind of record, as wire text.
    QString Anzeige(const QString &Art) const
    {
        // The list kinds compare the window's tenth list entry, with the record number's text
        // appended, so the read must fill the last slot and leave the record number on "1".
        if (Art == QLatin1String("gaer"))
            return GaerProgZuHex(f()->GaerProgAusFeldern());
        if (Art == QLatin1String("gaerListe"))
            return GaerProgZuHex(f()->GaerListe[9]) + f()->RecNr->Text();
        if (Art == QLatin1String("nv"))
            return NivorellZuHex(f()->NvAusGitter());
        if (Art == QLatin1String("nvListe"))
            return NivorellZuHex(f()->NvListe[9]) + f()->RecNr_NV->Text();
        return WochPrgZuHex(f()->WoPrgAusGitter());
    }

    // The same for what the controller holds.
    QString Gespeichert(const QString &Art) const
    {
        // The single kinds use record 4, the number the read requests ask for. Each side goes
        // through the wire codec both ways so that it is compared in the same text form as
        // Anzeige.
        if (Art == QLatin1String("gaer"))
            return GaerProgZuHex(HexZuGaerProg(QString::fromLatin1(u->sim->gaerProgramm(4))));
        if (Art == QLatin1String("gaerListe"))
            return GaerProgZuHex(HexZuGaerProg(QString::fromLatin1(u->sim->gaerProgramm(10)))) + QStringLiteral("1");
        if (Art == QLatin1String("nv"))
            return NivorellZuHex(HexZuNivorell(QString::fromLatin1(u->sim->nivorellProgramm(4))));
        if (Art == QLatin1String("nvListe"))
            return NivorellZuHex(HexZuNivorell(QString::fromLatin1(u->sim->nivorellProgramm(10)))) + QStringLiteral("1");
        return WochPrgZuHex(HexZuWochPrg(QString::fromLatin1(u->sim->wochenprogramm())));
    }

private slots:
    // Each test row gets a fresh environment with its own simulator. The status timer is stopped
    // so that the window's periodic polling does not fire while a row waits for its transfer.
    void init()
    {
        u = std::make_unique<ServiceUmgebung>();
        f()->StatusTimer->stop();
    }
    void cleanup() { u.reset(); }

    void anzeige_data()
    {
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("lesen");
        QTest::addColumn<bool>("sichtbar");
        QTest::addColumn<QStringList>("memo");   // the window's lines while the group is visible

        // The payload of the list writes: records 1 to 10 concatenated in order.
        QString gaerListe;
        QString nvListe;
        for (int nr = 1; nr <= 10; ++nr) {
            gaerListe += GaerHex(nr);
            nvListe += NvHex(nr);
        }
        // Every case is added twice below, once with its group shown and once hidden, so the ten
        // cases make twenty rows.
        const struct {
            const char *name;
            QString anfrage;
            const char *art;
            bool lesen;
            QStringList memo;
        } faelle[] = {
            {"proofing read", QStringLiteral("GPR\t00\t4"), "gaer", true, {}},
            {"Nivorell read", QStringLiteral("NVR\t00\t4"), "nv", true, {}},
            {"proofing list read", QStringLiteral("GRSave\t00\t"), "gaerListe", true,
             Nummeriert(QStringLiteral("Gaer-PrgNr."), QStringLiteral(" gelesen."))},
            {"Nivorell list read", QStringLiteral("NVSave\t00\t"), "nvListe", true,
             Nummeriert(QStringLiteral("Nivorell PrgNr."), QStringLiteral(" gelesen."))},
            {"weekly read", QStringLiteral("WPR\t00\t"), "woche", true, {}},
            {"proofing write", QStringLiteral("GPW\t00\t") + GaerHex(3), "gaer", false,
             {QStringLiteral("GaerProgramm erfolgreich übertragen")}},
            {"Nivorell write", QStringLiteral("NVW\t00\t") + NvHex(3), "nv", false,
             {QStringLiteral("NivorellProgramm erfolgreich übertragen")}},
            {"proofing list write", QStringLiteral("GRRest\t00\t") + gaerListe, "gaerListe", false,
             Nummeriert(QStringLiteral("Gaer-PrgNr."), QStringLiteral(" gesendet."))
                 << QStringLiteral("GaerProgramm-Liste erfolgreich übertragen")},
            {"Nivorell list write", QStringLiteral("NVRest\t00\t") + nvListe, "nvListe", false,
             Nummeriert(QStringLiteral("Nivorell PrgNr."), QStringLiteral(" gesendet."))
                 << QStringLiteral("NivorellProgramm-Liste erfolgreich übertragen")},
            {"weekly write", QStringLiteral("WPW\t00\t") + WochenHex(), "woche", false,
             {QStringLiteral("Programm erfolgreich übertragen")}},
        };
        for (const auto &fall : faelle)
            for (const bool sichtbar : {true, false})
                QTest::addRow("%s, group %s", fall.name, sichtbar ? "shown" : "hidden")
                    << fall.anfrage << QString::fromLatin1(fall.art) << fall.lesen << sichtbar << fall.memo;
    }
    void anzeige()
    {
        QFETCH(QString, anfrage);
        QFETCH(QString, art);
        QFETCH(bool, lesen);
        QFETCH(bool, sichtbar);
        QFETCH(QStringList, memo);
        // The window itself stays hidden: the group's own setting counts.
        Gruppe(art)->setVisible(sichtbar);
        // Captured before the transfer. For reads the window must first differ from the
        // controller, so that equality afterwards shows that the read reached the window.
        const QString vorher = Anzeige(art);
        if (lesen)
            QVERIFY(vorher != Gespeichert(art));

        // The request is queued under the "BEFEHL" topic and only runs once the engine is started.
        u->engine->Kommando(QStringLiteral("BEFEHL"), anfrage);
        u->engine->Starten();
        // Done at the first result whose topic is not "MELDUNG", and then only once P() no longer
        // reports Wartet. Until such a result arrives, the check stays false.
        const auto ende = [&] {
            for (const Resultat &r : std::as_const(u->ergebnisse))
                if (r.topic != QLatin1String("MELDUNG"))
                    return !P().Wartet;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ende(), 20000);
        // Any error the engine reported fails the row, even if the transfer finished.
        QVERIFY(u->fehler.isEmpty());

        // A hidden group expects no lines at all, both in the window's memo and in the service's
        // own record of its messages.
        const QStringList soll = sichtbar ? memo : QStringList{};
        QCOMPARE(MemoZeilen(f()->QorMeldung), soll);
        QCOMPARE(u->service()->QorMeldung(), soll);
        // A read is shown while its group is, the weekly program always; a write shows nothing.
        const bool gezeigt = lesen && (sichtbar || art == QLatin1String("woche"));
        QCOMPARE(Anzeige(art), gezeigt ? Gespeichert(art) : vorher);
    }
};

QTEST_MAIN(TestServiceTransfer)
#include "tst_service_transfer.moc"
