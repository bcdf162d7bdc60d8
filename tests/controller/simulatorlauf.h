#pragma once

// The engine on its fake port against the in-process simulator: each frame written is handed to
// the simulator, whose replies the test has connected back to the port.

#include "simulator/QuorvelSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <functional>

// Runs until Fertig holds or Ms have passed. Weitergereicht counts the frames handed on so far;
// the check comes first, as a frame just written is not yet with the controller.
inline bool AmSimulatorLaufen(const QList<QByteArray> &Frames, QuorvelSimulator &Sim, qsizetype &Weitergereicht,
                              const std::function<bool()> &Fertig, int Ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < Ms) {
        if (Fertig())
            return true;
        while (Weitergereicht < Frames.size())
            Sim.empfangen(Frames[Weitergereicht++]);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return Fertig();
}
