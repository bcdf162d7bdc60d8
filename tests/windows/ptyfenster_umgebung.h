#pragma once

// The main-window fixture with the controller simulator on a pseudo-terminal behind COM<n>:
// the window takes that port from the user store, as a returning operator's program does.

#include "hauptfenster_umgebung.h"
#include "ptyleitung.h"

#include "controller/ComPort.h"
#include "controller/uQuorvelEngine.h"
#include "windows/uQuorvel.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTimer>

struct PtyFensterumgebung : Hauptfensterumgebung
{
    PtyLeitung leitung;
    QuorvelSimulator *sim;
    PtySimulator *pty;

    explicit PtyFensterumgebung(int ComNummer = 7)
        : leitung(prog(), ComNummer), sim(leitung.sim.get()), pty(leitung.pty.get())
    {
        einstellungSetzen(QStringLiteral("COMPORT"), leitung.portName());
        // The engine goes on to the next command at once and finds a new one soon; a reply,
        // which comes within milliseconds here, is given up after half a second instead of one.
        P().HerzschlagMs = 1;
        P().StatusTimerMs = 50;
        P().FrameTimeoutMs = 500;
        // The service window's status poll, where a test ticks it on, at a fifth of the pace.
        P().ServiceStatusErsteMs = 400;
        P().StatusPollMs = 200;
    }
    ~PtyFensterumgebung() { fenster.reset(); }

    // The main window on the simulator's port. Without Polling only the traffic under test
    // goes on the line: both status-poll boxes are unticked.
    TwMiniQuorvel *anschliessen(bool Polling = false)
    {
        TwMiniQuorvel *f = erzeugen();
        if (!Polling) {
            f->AlleStatusPollen->setChecked(false);
            f->BefehlsFenster()->StatusPollen->setChecked(false);
        }
        return f;
    }
    // The engine is idle: nothing waits for a reply or in the queue, and its status timer has
    // since looked for work twice and found none.
    bool ruhig(int Ms = 5000)
    {
        QuorvelEngine *e = fenster->Engine();
        const auto leer = [e] { return !P().Wartet && e->Service()->MakrosListe().isEmpty(); };
        if (!Abwarten(leer, Ms))
            return false;
        QSignalSpy blicke(e->StatusTimer, &QTimer::timeout);
        return Abwarten([&] { return blicke.size() >= 2; }, Ms) && leer();
    }
    // The window is on the simulator's port.
    bool angeschlossen() const { return fenster && fenster->Port()->ComNumber() == leitung.com; }
};
