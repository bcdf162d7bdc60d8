#pragma once

// A request: one window's wish for one command, from the moment the window asks until the
// command has ended. The queue keeps it, the engine runs it, and its result, failure, abort or
// withdrawal leaves the engine with its window, so that only the window that asked takes them
// as its own.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// Each request is an object of its own, kept by the queue and then by the engine while it
// runs: two equal requests are two objects.
struct QuorvelAnfrage
{
    // The window that asked; null for nobody's (the status poll, the fault reads, a line entered
    // as it stands).
    QPointer<QObject> Besitzer;
    // The queue line "0 TAB name TAB data", as the service window shows it.
    QString Zeile;
};

using QuorvelAnfrageZeiger = std::shared_ptr<QuorvelAnfrage>;
