// Every text of the main window and the service window shows whole, at the design sizes and
// with the application font, with typical and with the longest values filled in; disabled
// text stays legible; the main window fits its design client area.

#include "fensterpassung.h"
#include "hauptfenster_umgebung.h"
#include "kontrast.h"

#include "controller/uQuorvelAntworten.h"
#include "controller/uQuorvelEngine.h"
#include "windows/uQuorvel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

namespace {

// Status records: fault count, mode, phase, program, temperature set and actual, humidity set
// and actual, weekday, date, time, summer flag, outputs, compressor speed.
QString Satz(const char *Anzahl, const char *Betrieb, const char *Phase, const char *Prog, const char *Temp,
             const char *Feuchte, const char *Tag, const char *Datum, const char *Zeit, const char *Sommer,
             const char *Relais, const char *Drehzahl)
{
    return QString::fromLatin1(Anzahl) + QLatin1String(Betrieb) + QLatin1String(Phase) + QLatin1String(Prog)
         + QLatin1String(Temp) + QLatin1String(Temp) + QLatin1String(Feuchte) + QLatin1String(Feuchte)
         + QLatin1String(Tag) + QLatin1String(Datum) + QLatin1String(Zeit) + QLatin1String(Sommer)
         + QLatin1String(Relais) + QLatin1String(Drehzahl);
}

// Program 4 proofing, 24 °C and 78 %, a few outputs on.
const QString Typisch = Satz("0002", "0003", "0004", "0004", "0208", "0316", "0003", "09122026", "1430", "0000",
                             "02630080", "0046");
// The widest texts each field can show: the longest mode and phase names, five-digit values.
const QString Laengste = Satz("0008", "0002", "0002", "FFFE", "FFFE", "FFFE", "0007", "31122026", "2359", "0001",
                              "FFFF03FF", "9999");
// Values not programmed.
const QString Leer = Satz("0000", "0000", "0000", "FFFF", "FFFF", "FFFF", "0004", "10122026", "0000", "0000",
                          "00000000", "0000");

// The weekly program as the controller sends it: for each day program, mode, end day, end time.
QString Woche(const char *Tag)
{
    QString t;
    for (int i = 0; i < 7; ++i)
        t += QLatin1String(Tag);
    return t;
}

// The size of the main window whose client area (all but the menu bar) is the design's.
QSize Designgroesse(TwMiniQuorvel *f)
{
    return QSize(671, 732 + f->menuBar()->sizeHint().height());
}

} // namespace

class TestPassung : public QObject
{
    Q_OBJECT
    std::unique_ptr<Hauptfensterumgebung> u;
    TwMiniQuorvel *f = nullptr;
    TwQuorvel *s = nullptr;

    static QString Bericht(const QStringList &fehler) { return QLatin1Char('\n') + fehler.join(QLatin1Char('\n')); }

    void werteFuellen(const QString &Fall)
    {
        if (Fall == QLatin1String("design texts"))
            return;
        const QString satz = Fall == QLatin1String("longest values") ? Laengste
                           : Fall == QLatin1String("not programmed")  ? Leer
                                                                      : Typisch;
        f->Engine()->Service()->Antworten()->StatusAntwort(satz);
        s->FirmWareEdit->setText(QStringLiteral("V352"));
        s->StoerMemo->setPlainText(StoerungText(5));
        if (Fall == QLatin1String("longest values")) {
            f->WochPrgEmpfangen(Woche("FFFEFFFEFFFE05A0"));
            // The watchdog's text is the widest the controller's date field shows.
            f->CheckTimerTimer();
            f->PCZeit->setText(TwMiniQuorvel::PCZeitText(QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59))));
            for (TQorSpinEdit *e : s->GaerProgramm->findChildren<TQorSpinEdit *>())
                e->setText(QStringLiteral("65535"));
            for (int r = 1; r <= 8; ++r)
                for (int c = 1; c <= 3; ++c)
                    s->NivorellGrid->item(r, c)->setText(c == 3 ? QStringLiteral("23:59") : QStringLiteral("65535"));
            for (int r = 1; r <= 7; ++r)
                for (int c = 1; c <= 4; ++c)
                    s->NachtStarts->item(r, c)->setText(c == 4 ? QStringLiteral("23:59") : QStringLiteral("65535"));
            s->PrgEdit->setText(QStringLiteral("Nivorell_65535"));
            // The widest port name and address.
            f->ComportBox->setEditText(QStringLiteral("COM128"));
            f->QuorvelAdrEdit->setText(QStringLiteral("WWWW"));
        } else if (Fall == QLatin1String("not programmed")) {
            f->WochPrgEmpfangen(Woche("FFFFFFFFFFFFFFFF"));
        } else {
            f->WochPrgEmpfangen(Woche("0004000300010168"));
        }
        f->GesendetZeile(QStringLiteral("060058100300000018"));
        f->EmpfangenZeile(QStringLiteral("!0600581003000040") + satz + QStringLiteral("86"));
        f->FehlerZeile(QStringLiteral("10.12.2026 14:30:00__0\tQ_Status\t:TIMEOUT"));
        f->LastError->setText(QStringLiteral("10.12.2026 14:30:00-0\tQ_Status\t:ChksmFehler Empfang!"));
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        u = std::make_unique<Hauptfensterumgebung>();
        f = u->erzeugen();
        s = f->BefehlsFenster();
        QVERIFY(s);
        f->resize(Designgroesse(f));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }
    void cleanup()
    {
        f = nullptr;
        s = nullptr;
        u.reset();
    }

    void hauptfenster_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("gesperrt");
        QTest::addColumn<bool>("servicePanel");
        for (const char *fall : {"design texts", "typical values", "longest values", "not programmed"})
            QTest::newRow(fall) << QString::fromLatin1(fall) << false << false;
        QTest::newRow("longest values, locked") << QStringLiteral("longest values") << true << false;
        for (const char *fall : {"design texts", "typical values", "longest values"})
            QTest::addRow("%s, service panel", fall) << QString::fromLatin1(fall) << false << true;
        QTest::newRow("longest values, locked, service panel") << QStringLiteral("longest values") << true << true;
    }
    // At the design client area; the service panel, toggled with its keys, adds its height to
    // the window while it is shown, so that each traffic list keeps at least one whole line.
    void hauptfenster()
    {
        QFETCH(QString, fall);
        QFETCH(bool, gesperrt);
        QFETCH(bool, servicePanel);
        werteFuellen(fall);
        if (gesperrt)
            f->BedienungFreigeben(false);
        const auto dienstTasten = [this] {
            QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            QCoreApplication::processEvents();
        };
        if (servicePanel)
            dienstTasten();
        QCoreApplication::processEvents();
        QCOMPARE(f->DebugPanel->isVisible(), servicePanel);
        QCOMPARE(f->size(), Designgroesse(f) + QSize(0, servicePanel ? f->DebugPanel->height() : 0));
        QCOMPARE(f->DebugPanel->height(), 48);
        QStringList fehler = Passungsfehler(f);
        QVERIFY2(fehler.isEmpty(), qPrintable(Bericht(fehler)));
        if (!servicePanel)
            return;
        // Hidden again: the window is back at its design size, the lists as before.
        dienstTasten();
        QVERIFY(f->DebugPanel->isHidden());
        QCOMPARE(f->size(), Designgroesse(f));
        fehler = Passungsfehler(f);
        QVERIFY2(fehler.isEmpty(), qPrintable(Bericht(fehler)));
    }

    // Shown before the window, as the service word on the command line does, the panel
    // makes the window open taller by its height.
    void servicePanelBeimStart()
    {
        werteFuellen(QStringLiteral("typical values"));
        f->hide();
        f->resize(Designgroesse(f));
        f->DebugPanel->show();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->size(), Designgroesse(f) + QSize(0, 48));
        const QStringList fehler = Passungsfehler(f);
        QVERIFY2(fehler.isEmpty(), qPrintable(Bericht(fehler)));
    }

    void servicefenster_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("gruppe");
        for (const char *fall : {"design texts", "typical values", "longest values", "not programmed"}) {
            // The program groups lie on top of each other and over the status display: one at a time.
            for (const char *gruppe : {"", "Ausgaenge", "GaerProgramm", "NivorellProgramm", "WochenProgramme"})
                QTest::addRow("%s, %s", fall, *gruppe ? gruppe : "no group")
                    << QString::fromLatin1(fall) << QString::fromLatin1(gruppe);
        }
    }
    // At the design size.
    void servicefenster()
    {
        QFETCH(QString, fall);
        QFETCH(QString, gruppe);
        s->resize(686, 504);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->StatusAnzeigen->setChecked(gruppe == QLatin1String("Ausgaenge"));
        werteFuellen(fall);
        for (QGroupBox *g : {s->Ausgaenge, s->GaerProgramm, s->NivorellProgramm, s->WochenProgramme})
            g->setVisible(g->objectName() == gruppe);
        QCoreApplication::processEvents();
        QCOMPARE(s->size(), QSize(686, 504));
        QStringList fehler = Passungsfehler(s);
        // At its design place the Nivorell group lies over the right half of these two check
        // boxes while it is shown; nothing else may be covered.
        if (gruppe == QLatin1String("NivorellProgramm")) {
            for (const char *haken : {"StatusAnzeigen \"StatusAnzeigen\"", "SommerZeit \"SommerZeit\""})
                QVERIFY(fehler.removeAll(QString::fromLatin1(haken)
                                         + QStringLiteral(" und NivorellProgramm \"NivorellProgramm\" überdecken sich")) == 1);
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(Bericht(fehler)));
    }

    // While the main window is locked, its disabled captions and values stay legible on the silver.
    void gesperrtLesbar()
    {
        werteFuellen(QStringLiteral("typical values"));
        f->BedienungFreigeben(false);
        int geprueft = 0;
        for (QGroupBox *g : {f->Uhrzeit, f->WochenProgramme, f->Status}) {
            QVERIFY(!g->isEnabled());
            const QColor grund = g->palette().color(QPalette::Window);
            QCOMPARE(grund, QColor(0xC0, 0xC0, 0xC0));
            QList<QWidget *> texte{g};
            for (QLabel *l : g->findChildren<QLabel *>())
                texte << l;
            for (QCheckBox *c : g->findChildren<QCheckBox *>())
                texte << c;
            for (QWidget *w : texte) {
                const QColor schrift = w->palette().color(QPalette::Disabled, QPalette::WindowText);
                QVERIFY2(Kontrast(schrift, grund) >= 3.0,
                         qPrintable(QStringLiteral("%1: %2 on %3").arg(w->objectName(), schrift.name(), grund.name())));
                ++geprueft;
            }
            for (QLineEdit *e : g->findChildren<QLineEdit *>()) {
                const QColor schrift = e->palette().color(QPalette::Disabled, QPalette::Text);
                const QColor feld = e->palette().color(QPalette::Disabled, QPalette::Base);
                QVERIFY2(Kontrast(schrift, feld) >= 3.0,
                         qPrintable(QStringLiteral("%1: %2 on %3").arg(e->objectName(), schrift.name(), feld.name())));
            }
        }
        QVERIFY(geprueft > 20);
        // Unlocked again, the window has its normal look.
        f->BedienungFreigeben(true);
        QCOMPARE(f->Status->palette(), QPalette());
    }

    // The main window can be made as small as its design client area, also with the service panel.
    void kleinsteGroesse()
    {
        f->DebugPanel->show();
        f->resize(400, 400);
        QCoreApplication::processEvents();
        QVERIFY2(f->width() <= 671 && f->height() <= Designgroesse(f).height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(f->width()).arg(f->height())));
        // The box of the design height holds its contents without squeezing them.
        QCOMPARE(f->VezuvodBox->height(), 513);
        QVERIFY(f->VezuvodBox->layout()->minimumSize().height() <= 513);
    }
};

QTEST_MAIN(TestPassung)
#include "tst_passung.moc"
