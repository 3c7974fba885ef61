/*
 * Passes a dataset's events on to the links attached to a data source and then to the source's own
 * handlers. Source and link point at each other, so attaching, detaching and both destructors keep
 * the two sides in step. Loops that call a link's virtual methods run over a copy of the list,
 * since such a call may attach or detach links.
 */
#include "platform/db/data_source.h"

#include <algorithm>

namespace zv {

TDataLink::~TDataLink() {
    if (source_) source_->removeLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source_ == source) return;
    if (source_) source_->removeLink(this);
    // addLink sets the link's source_. With a null source, removeLink has already cleared it, and
    // ActiveChanged below then finds the link inactive.
    if (source) source->addLink(this);
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const {
    return source_ ? source_->DataSet() : nullptr;
}

bool TDataLink::Active() const {
    return DataSet() && DataSet()->Active();
}

bool TDataLink::Editing() const {
    TDataSet* d = DataSet();
    return d && (d->State() == dsEdit || d->State() == dsInsert);
}

TDataSource::TDataSource(TDataSet* dataSet) {
    SetDataSet(dataSet);
}

TDataSource::~TDataSource() {
    if (dataSet_) dataSet_->removeDataSource(this);
    // The links lose their pointer without an ActiveChanged call, so no control is called from a
    // source being destroyed.
    for (TDataLink* l : links_) l->source_ = nullptr;
}

TDataSetState TDataSource::State() const {
    return dataSet_ ? dataSet_->State() : dsInactive;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) dataSet_->removeDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->addDataSource(this);
    // Taken from the new dataset, so that the next deUpdateState is compared with its state and
    // not with the former dataset's.
    lastState_ = State();
    auto links = links_;
    for (TDataLink* l : links) l->ActiveChanged();
    if (OnStateChange) OnStateChange(*this);
}

void TDataSource::Edit() {
    if (AutoEdit && dataSet_ && dataSet_->State() == dsBrowse) dataSet_->Edit();
}

void TDataSource::addLink(TDataLink* link) {
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
    link->source_ = this;
}

void TDataSource::removeLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (link->source_ == this) link->source_ = nullptr;
}

void TDataSource::dataSetDestroyed() {
    // The dying dataset is walking its own list of sources, so the pointer is dropped here without
    // calling removeDataSource.
    dataSet_ = nullptr;
    auto links = links_;
    for (TDataLink* l : links) l->ActiveChanged();
}

void TDataSource::notify(TDataEvent event, TField* field) {
    auto links = links_;
    if (event == deUpdateState) {
        TDataSetState now = State();
        // From dsBrowse to dsEdit just the editing flag changes; from dsEdit to dsInactive both
        // do.
        bool activeChanged = (lastState_ == dsInactive) != (now == dsInactive);
        bool editingChanged =
            (lastState_ == dsEdit || lastState_ == dsInsert) != (now == dsEdit || now == dsInsert);
        // Recorded even when the source is disabled, so a later event is compared with the latest
        // state.
        lastState_ = now;
        if (Enabled) {
            for (TDataLink* l : links) {
                if (activeChanged) l->ActiveChanged();
                if (editingChanged) l->EditingChanged();
            }
        }
        if (OnStateChange) OnStateChange(*this);
        return;
    }
    // Handled ahead of the Enabled test: edits pending in the controls reach the fields before a
    // post even while the source is disabled.
    if (event == deUpdateRecord) {
        for (TDataLink* l : links) l->UpdateData();
        if (OnUpdateData) OnUpdateData(*this);
        return;
    }
    if (!Enabled) return;
    switch (event) {
        case deFieldChange:
            for (TDataLink* l : links) l->RecordChanged(field);
            if (OnDataChange) OnDataChange(*this, field);
            break;
        case deRecordChange:
            for (TDataLink* l : links) l->RecordChanged(nullptr);
            if (OnDataChange) OnDataChange(*this, nullptr);
            break;
        case deDataSetScroll:
            for (TDataLink* l : links) l->DataSetScrolled();
            if (OnDataChange) OnDataChange(*this, nullptr);
            break;
        case deDataSetChange:
        case deLayoutChange:
            for (TDataLink* l : links) l->DataSetChanged();
            if (OnDataChange) OnDataChange(*this, nullptr);
            break;
        default:
            break;
    }
}

}  // namespace zv
