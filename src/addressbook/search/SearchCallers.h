#pragma once

#include <QString>
#include <functional>

namespace platform {
class StringGrid;
}

namespace addressbook {

// What the simulated portal download receives of a chosen subcontractor.
struct SimulationSubcontractor {
    QString name;         // "naam onderaannemer"
    QString street;       // "straat"
    QString postcode;     // "postcode"
    QString city;         // "plaats"
    QString contactName;  // "naam contactpersoon"
    QString contactPhone; // "telefoon contactpersoon"
    QString contactEmail; // "email contactpersoon"
    QString display;      // "onderaannemer": name + " - " + city
};

// The windows that open the search for their own ends, reached without
// knowing them: the project template editor hands its subcontractor grid
// (mode 4), the simulated download a receiver and its work package (mode 6).
struct SearchCallers {
    // The template editor's grid: "id", an empty heading, "naam", "plaats".
    platform::StringGrid* templateGrid = nullptr;
    // The template's work package the search starts from (mode 4).
    QString templateCode;
    QString templateActivity;
    std::function<void(const SimulationSubcontractor&)> simulation;
    // The work package chosen on the simulated download.
    QString simulationActivity;
};

} // namespace addressbook
