#pragma once

// The controller simulator on a pseudo-terminal: the program reaches it as its serial port
// <program folder>/ports/COM<n>. Shared by every test that drives the real serial code.

#include "simulator/PtySimulator.h"
#include "simulator/QuorvelSimulator.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// Waits in the event loop until Fertig holds or Ms have passed: a polling wait such as
// QTest::qWaitFor, which sleeps between its looks, would add its sleep to every frame.
inline bool Abwarten(const std::function<bool()> &Fertig, int Ms)
{
    if (Fertig())
        return true;
    QEventLoop schleife;
    QTimer blick;
    QObject::connect(&blick, &QTimer::timeout, &schleife, [&] {
        if (Fertig())
            schleife.quit();
    });
    blick.start(1);
    QTimer::singleShot(Ms, &schleife, &QEventLoop::quit);
    schleife.exec();
    return Fertig();
}

struct PtyLeitung
{
    std::unique_ptr<QuorvelSimulator> sim;
    std::unique_ptr<PtySimulator> pty;
    int com = 0;

    // A controller with the address "0600"; laeuft() tells whether its line is up.
    PtyLeitung(const QString &Programmverzeichnis, int ComNummer) : com(ComNummer)
    {
        sim = std::make_unique<QuorvelSimulator>(QStringLiteral("0600"));
        pty = std::make_unique<PtySimulator>(sim.get());
        mGestartet = pty->starten(Programmverzeichnis, ComNummer);
    }
    ~PtyLeitung()
    {
        pty.reset();
        sim.reset();
    }
    PtyLeitung(const PtyLeitung &) = delete;
    PtyLeitung &operator=(const PtyLeitung &) = delete;

    bool laeuft() const { return mGestartet; }
    QString fehler() const { return pty->fehler(); }
    QString portName() const { return QStringLiteral("COM%1").arg(com); }

private:
    bool mGestartet = false;
};
