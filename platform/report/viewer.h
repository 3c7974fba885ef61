#pragma once
// The page viewer control: shows a Document one page at a time, with paging, zoom, scroll bars of
// the page area and a status text; prints through the printer dialog and saves the pages as PDF.

#include <memory>
#include <string>

#include "platform/report/document.h"
#include "platform/ui/controls.h"

namespace zv {

class TQuickRep;

enum TZoomSetting { zsPageWidth, zsWholePage, zsPercentage };

struct TViewerScrollBar {
    int Position = 0;
    int Range = 0;      // the page's extent at the current zoom, in screen pixels
    int Increment = 8;  // one step
};

class TDocumentViewer : public TWinControl {
  public:
    explicit TDocumentViewer(TComponent* AOwner = nullptr);
    ~TDocumentViewer() override;

    // The pages to show; a report is prepared when the viewer first needs its pages.
    void SetDocument(Document doc);
    void SetReport(TQuickRep* report);
    TQuickRep* Report() const { return report_; }
    // Prepares the report's pages now (every page, so the page count is known).
    void PrintToScreen();
    const Document& Pages();

    int PageCount();
    // 1-based; 0 with no pages.
    int AbsolutePageNo() const { return page_; }
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Out-of-range numbers go to the nearest page.
    void GotoPage(int page);

    TZoomSetting ZoomSetting() const { return zoomSetting_; }
    int ZoomPercentage() const;
    void SetZoomSetting(TZoomSetting z);
    void SetZoomPercentage(int percent);

    // Size of the page area on screen.
    int ClientWidth = 800;
    int ClientHeight = 600;
    TViewerScrollBar VertScrollBar;
    TViewerScrollBar HorzScrollBar;
    // Clamped to 0 .. Range - visible size.
    void SetVertPosition(int pos);
    void SetHorzPosition(int pos);
    int VertMax() const;
    int HorzMax() const;

    const std::string& Status() const { return status_; }
    TNotifyEvent OnStatusChange;
    TNotifyEvent OnPageChange;

    // The printer dialog, then the pages it chose go to the printer. False when cancelled.
    bool Print();
    // The save dialog (PDF by default), then the file. False when cancelled.
    bool SaveToPdf();
    // The current page as a PNG picture at the zoom in force.
    void SaveCurrentPagePng(const std::string& path);

  private:
    void ensurePages();
    void pageChanged();
    void updateScroll();
    void setStatus(std::string s);
    double scale() const;

    TQuickRep* report_ = nullptr;
    bool prepared_ = false;
    Document doc_;
    int page_ = 0;
    TZoomSetting zoomSetting_ = zsPageWidth;
    int zoomPercent_ = 100;
    std::string status_;
};

}  // namespace zv
