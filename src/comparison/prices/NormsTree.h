#pragma once

#include <QString>
#include <vector>

namespace platform {
class Database;
}

namespace comparison {

// The labour norms as a three-level list: main groups ("1"), subgroups ("2")
// and norm lines ("3"). Only the main groups show at first; a double-click
// opens or closes a group, one main group and one subgroup open at a time.
// The view (rows shown, groups open, row selected) can be kept as text and
// given back, so that reopening a labour calculation shows the list as it
// was left.
class NormsTree {
public:
    struct Row {
        QString kol0, kol1, kol2, kol3, kol4, aktiviteit, norm, ehd;
        bool visible = false;
        bool open = false; // the "o" flag
    };

    // The rows of `plivtor_normen` in their stored order.
    static std::vector<Row> load(platform::Database& db);

    explicit NormsTree(std::vector<Row> rows);

    // Main groups only, then the kept view when one is given.
    void restore(const QString& viewText);
    // "shown@...#open@...#selected": row numbers counted from 1.
    QString viewText() const;

    enum class Click { Nothing, Toggled, Choose };
    // A double-click on row `index` (0-based): opens or closes its group, or
    // asks to choose a norm line.
    Click doubleClick(int index);

    // Why the selected row cannot be chosen for a line of unit `unit`;
    // empty when it can.
    QString chooseRefusal(const QString& unit) const;

    const std::vector<Row>& rows() const { return rows_; }
    int selected() const { return selected_; }
    void select(int index);

private:
    void hideAllBelowMain();
    std::vector<Row> rows_;
    int selected_ = -1;
};

} // namespace comparison
