#pragma once
// Two data-aware controls of the toolkit's extras: a grid that repeats one panel of controls for
// every record of its data source, and an edit of a time of day.

#include "platform/db/data_source.h"
#include "platform/ui/db_controls.h"

namespace zv {

// The panel's data-aware controls (its children) show the current record; the grid shows one
// panel per record, RowCount at a time, and picking a panel moves the dataset to its record.
class TDBCtrlGrid : public TWinControl {
  public:
    explicit TDBCtrlGrid(TComponent* AOwner = nullptr);
    ~TDBCtrlGrid() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds) { link_.SetDataSource(ds); }
    int RowCount = 3;
    // Panels there are (the records of an open dataset), and the current one's index (-1: none).
    int PanelCount() const;
    int PanelIndex() const;
    // What the user does: picks panel `i` (from 0); out of range does nothing.
    void SetPanelIndex(int i);
    // The first panel shown: the current one stays in view.
    int TopPanel() const { return topo_; }

  private:
    class Link : public TDataLink {
      public:
        explicit Link(TDBCtrlGrid& g) : grid(g) {}
        void DataSetChanged() override { grid.segue(); }
        void ActiveChanged() override { grid.segue(); }
        TDBCtrlGrid& grid;
    };
    void segue();
    Link link_{*this};
    int topo_ = 0;
};

// The time edit bound to a date-time field: shows "hh:nn", and a typed "hh:nn" or "hh:nn:ss"
// writes that time of day; text that is no time is refused by the field's own message.
class TDBTimeEdit : public TDBEdit {
  public:
    explicit TDBTimeEdit(TComponent* AOwner = nullptr);
    ~TDBTimeEdit() override;
    // The field's time, or "" for a null.
    std::string TextoDoCampo() const;
    void DoExit() override;
};

}  // namespace zv
