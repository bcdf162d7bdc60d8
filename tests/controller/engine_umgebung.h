/*
 * Tests drive a command engine against a simulated serial port. FakePort records each write as a
 * Latin-1 frame and serves reads from a byte buffer. Writes, reads and ProcessPending can each be
 * made to throw ComPortFehler. EngineUmgebung builds the program object with its directory inside
 * a temporary folder, puts the engine on the fake port and collects every engine signal in lists.
 * A test typically calls anfordern to queue a request and run one heartbeat, feeds replies with
 * port.liefern(Antwort(...)), then checks the lists, the macro list or today's error log.
 */
#pragma once

// A command engine on a fake port, with everything it reports collected for the checks.

#include "controller/uQuorvelBefehle.h"
#include "controller/uQuorvelEngine.h"
#include "controller/uQuorvelPort.h"
#include "support/uKonstanten.h"
#include "support/uProgramm.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

class FakePort : public QuorvelPort
{
    Q_OBJECT
public:
    bool offen = false;
    bool autoOpen = false;
    // Counts down: with 2, the next two WriteString calls throw and the third is recorded. The
    // check comes before the open check, and a failed write leaves frames unchanged.
    int schreibFehler = 0;     // so many next writes fail
    bool pendingOk = true;
    QList<QByteArray> frames;
    QByteArray eingang;
    int lesefehlerNach = -1;   // ReadChar fails after so many reads (-1: never)

    bool Open() const override { return offen; }
    void setOpen(bool o) override { offen = o; }
    bool AutoOpen() const override { return autoOpen; }
    void setAutoOpen(bool a) override { autoOpen = a; }
    void WriteString(const QString &text) override
    {
        if (schreibFehler > 0) {
            --schreibFehler;
            throw ComPortFehler(QStringLiteral("Schreibfehler"));
        }
        // A closed port is opened by the first write only when autoOpen is set; otherwise the
        // write throws.
        if (!offen) {
            if (!autoOpen)
                throw ComPortFehler(QStringLiteral("nicht offen"));
            offen = true;
        }
        frames << text.toLatin1();
    }
    char ReadChar() override
    {
        // With 2 here, two characters are returned and the third read throws; -1 never counts
        // down. An empty buffer always throws.
        if (lesefehlerNach == 0 || eingang.isEmpty())
            throw ComPortFehler(QStringLiteral("leer"));
        if (lesefehlerNach > 0)
            --lesefehlerNach;
        const char c = eingang.at(0);
        eingang.remove(0, 1);
        return c;
    }
    void ProcessPending() override
    {
        if (!pendingOk)
            throw ComPortFehler(QStringLiteral("beschäftigt"));
    }

    // Bytes arrive; the notification counts all unread bytes.
    void liefern(const QByteArray &bytes)
    {
        eingang += bytes;
        // The count is the whole unread buffer, not the new bytes: delivering 3 bytes and then 2
        // without reading reports 3, then 5.
        emit OnTriggerAvail(int(eingang.size()));
    }
};

struct Ergebnis
{
    qint32 nummer;
    QString topic;
    QString text;
};

// Reply line: address "58" code register data checksum CR.
inline QByteArray Antwort(const QString &register_, const QString &daten,
                          const QString &code = QStringLiteral("10"),
                          const QString &adresse = QStringLiteral("0600"))
{
    // The checksum covers everything before it: adresse, "58", code, register and data. Only CR
    // follows it.
    const QString z = adresse + QStringLiteral("58") + code + register_ + daten;
    return (z + PruefsummeText(z) + QLatin1Char('\r')).toLatin1();
}

class EngineUmgebung
{
public:
    QTemporaryDir dir;
    std::unique_ptr<Programm> programm;
    FakePort port;
    std::unique_ptr<QuorvelEngine> engine;
    QStringList fehler;
    QStringList gesendet;
    QStringList empfangen;
    QStringList lastError;
    QList<Ergebnis> ergebnisse;
    int schliessen = 0;

    EngineUmgebung()
    {
        // The program object must exist before P() is used, and its directory is set before the
        // engine is built, so anything written under the program directory lands in the temporary
        // folder.
        programm = std::make_unique<Programm>();
        P().Programmverzeichnis = dir.path() + QLatin1Char('/');
        P().ModulName = QStringLiteral("MiniQuorvel");
        engine = std::make_unique<QuorvelEngine>(&port);
        QuorvelEngine *e = engine.get();
        QObject::connect(e, &QuorvelEngine::FehlerZeile, [this](const QString &t) { fehler << t; });
        QObject::connect(e, &QuorvelEngine::GesendetZeile, [this](const QString &t) { gesendet << t; });
        QObject::connect(e, &QuorvelEngine::EmpfangenZeile, [this](const QString &t) { empfangen << t; });
        QObject::connect(e, &QuorvelEngine::LastErrorSetzen, [this](const QString &t) { lastError << t; });
        QObject::connect(e, &QuorvelEngine::ErgebnisVerteilen,
                         [this](qint32 n, const QString &t, const QString &x) { ergebnisse << Ergebnis{n, t, x}; });
        QObject::connect(e, &QuorvelEngine::HauptfensterSchliessen, [this] { ++schliessen; });
        // A line known not to echo: each request sends its own frames only.
        e->EchoFestlegen(false);
    }
    ~EngineUmgebung()
    {
        // The engine goes first, then the program object, both before port and dir are destroyed
        // as members.
        engine.reset();
        programm.reset();
    }

    QuorvelService *service() const { return engine->Service(); }
    QStringList makros() const { return engine->Service()->MakrosListe(); }
    QuorvelBefehl *objekt(const NeuerBefehl &k) const { return engine->Service()->Objekt(k); }

    // A request as the windows send it, then one heartbeat tick.
    void anfordern(const QString &text)
    {
        // The heartbeat tick lets the engine act on the queued request without a running timer.
        engine->Kommando(QStringLiteral("BEFEHL"), text);
        engine->TimerHerzTimer();
    }

    // Lines of today's error log, without its two header lines.
    QStringList errLog() const
    {
        // Reads today's log for the module; a missing file gives an empty list. Empty lines are
        // dropped before the first remaining line is removed.
        QFile f(LogVerzeichnis(QDate::currentDate()) + P().ModulName + QStringLiteral(".err"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList zeilen = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (!zeilen.isEmpty())
            zeilen.removeFirst();
        return zeilen;
    }
    int errLogMit(const QString &text) const
    {
        int n = 0;
        // A line counts only when it ends in ": " followed by the text. fehlerMit below counts any
        // line containing it.
        for (const QString &z : errLog())
            if (z.endsWith(QStringLiteral(": ") + text))
                ++n;
        return n;
    }
    int fehlerMit(const QString &text) const
    {
        int n = 0;
        for (const QString &z : fehler)
            if (z.contains(text))
                ++n;
        return n;
    }
};
