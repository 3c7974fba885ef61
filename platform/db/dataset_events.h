#pragma once
// What a dataset tells the controls that show it: its states, its events, and the data source
// that hands them on to the controls' links.

#include <functional>
#include <string>
#include <vector>

namespace zv {

class TDataLink;
class TDataSet;
class TField;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a dataset tells its data sources.
enum TDataEvent {
    deFieldChange,    // one field of the current record changed
    deRecordChange,   // the current record changed as a whole (cancel, refresh of one row)
    deDataSetChange,  // rows appeared, disappeared or were reordered
    deDataSetScroll,  // the current record moved
    deLayoutChange,   // fields were created or removed (open, close)
    deUpdateRecord,   // before a post: controls write their pending edits
    deUpdateState,    // the state changed
};

// Links one dataset to the controls that show it.
class TDataSource {
  public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet);
    virtual ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    std::string Name;
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const;
    bool Enabled = true;
    bool AutoEdit = true;
    // Puts the dataset into edit state when a control starts editing (AutoEdit).
    void Edit();

    std::function<void(TDataSource&)> OnStateChange;
    // Field nullptr: the record or the rows changed as a whole.
    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnUpdateData;

    void addLink(TDataLink* link);
    void removeLink(TDataLink* link);
    // Called by the dataset.
    void notify(TDataEvent event, TField* field);
    void dataSetDestroyed();

  private:
    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
    TDataSetState lastState_ = dsInactive;
};

}  // namespace zv
