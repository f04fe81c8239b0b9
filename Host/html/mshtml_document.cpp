// The MSHTML flavour's document with its selection, and its window with the location and the
// screen. Both count their references on the core.
#include <mshtml.h>

#include "html/mshtml_parts.h"
#include "html/shared_members.h"

namespace host::html {
namespace {

class MshtmlDocument;

class MshtmlWindow final : public NodeObject, public IHTMLWindow2, public IHTMLLocation, public IHTMLScreen,
                           public INodeAccess {
 public:
  MshtmlWindow(DocumentCore* core, IHTMLDocument2* document) : core_(core), document_(document) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    return answer_query(riid, out,
                        {{IID_IHTMLWindow2, static_cast<IHTMLWindow2*>(this)},
                         {IID_IHTMLLocation, static_cast<IHTMLLocation*>(this)},
                         {IID_IHTMLScreen, static_cast<IHTMLScreen*>(this)},
                         {IID_INodeAccess, static_cast<INodeAccess*>(this)}});
  }
  HTML_COUNTED_ON_CORE
  HTML_DISPATCH_BY_TABLE
  Node* node() override { return nullptr; }
  DocumentCore* core() override { return core_; }

  STDMETHODIMP get_location(IHTMLLocation** p) override {
    HTML_MEMBER("IHTMLWindow2", "get_location");
    return hand_out_typed(static_cast<IHTMLLocation*>(this), p);
  }
  STDMETHODIMP get_document(IHTMLDocument2** p) override {
    HTML_MEMBER("IHTMLWindow2", "get_document");
    return hand_out_typed(document_, p);
  }
  STDMETHODIMP get_screen(IHTMLScreen** p) override {
    HTML_MEMBER("IHTMLWindow2", "get_screen");
    return hand_out_typed(static_cast<IHTMLScreen*>(this), p);
  }
  STDMETHODIMP scrollTo(LONG x, LONG y) override {
    HTML_MEMBER("IHTMLWindow2", "scrollTo");
    CoreLock lock(core_->lock());
    core_->scroll_to(x, y);
    return S_OK;
  }
  STDMETHODIMP get_href(BSTR* p) override { return url_member("IHTMLLocation", "get_href", core_, p); }
  STDMETHODIMP get_width(LONG* p) override {
    HTML_MEMBER("IHTMLScreen", "get_width");
    return number_answer(core_->options().screen_width, p);
  }
  STDMETHODIMP get_height(LONG* p) override {
    HTML_MEMBER("IHTMLScreen", "get_height");
    return number_answer(core_->options().screen_height, p);
  }

 private:
  using W = MshtmlWindow;
  static constexpr DispatchMember<W> members[] = {
      {u"href", string_property<W, &W::get_href>, nullptr},
  };
  DocumentCore* core_;
  IHTMLDocument2* document_;
};

class MshtmlDocument final : public NodeObject, public IHTMLDocument2, public IHTMLSelectionObject,
                             public INodeAccess {
 public:
  explicit MshtmlDocument(DocumentCore* core)
      : core_(core), editing_(new_editing_services(core, &markup_services_, &display_services_)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    return answer_query(riid, out,
                        {{IID_IHTMLDocument2, static_cast<IHTMLDocument2*>(this)},
                         {IID_IHTMLSelectionObject, static_cast<IHTMLSelectionObject*>(this)},
                         {IID_IMarkupServices, markup_services_},
                         {IID_IDisplayServices, display_services_},
                         {IID_INodeAccess, static_cast<INodeAccess*>(this)}});
  }
  HTML_COUNTED_ON_CORE
  HTML_DISPATCH_BY_TABLE
  Node* node() override { return nullptr; }
  DocumentCore* core() override { return core_; }

  STDMETHODIMP get_all(IHTMLElementCollection** p) override {
    return collection_member("IHTMLDocument2", "get_all", core_, CollectionKind::all, nullptr, p,
                             new_mshtml_collection);
  }
  STDMETHODIMP get_body(IHTMLElement** p) override {
    HTML_MEMBER("IHTMLDocument2", "get_body");
    if (p == nullptr) return E_POINTER;
    CoreLock lock(core_->lock());
    Node* body = core_->body();
    return hand_out_typed(body != nullptr ? mshtml_element(body) : nullptr, p);
  }
  STDMETHODIMP get_title(BSTR* p) override { return title_member("IHTMLDocument2", core_, p); }
  STDMETHODIMP get_URL(BSTR* p) override { return url_member("IHTMLDocument2", "get_URL", core_, p); }
  STDMETHODIMP get_domain(BSTR* p) override { return domain_member("IHTMLDocument2", core_, p); }
  STDMETHODIMP get_parentWindow(IHTMLWindow2** p) override {
    return parent_window_member<IHTMLWindow2, MshtmlWindow>("IHTMLDocument2", core_, p);
  }
  STDMETHODIMP get_activeElement(IHTMLElement** p) override {
    HTML_MEMBER("IHTMLDocument2", "get_activeElement");
    if (p == nullptr) return E_POINTER;
    CoreLock lock(core_->lock());
    Node* active = core_->focused != nullptr ? core_->focused : core_->body();
    return hand_out_typed(active != nullptr ? mshtml_element(active) : nullptr, p);
  }
  STDMETHODIMP get_selection(IHTMLSelectionObject** p) override {
    HTML_MEMBER("IHTMLDocument2", "get_selection");
    return hand_out_typed(static_cast<IHTMLSelectionObject*>(this), p);
  }
  STDMETHODIMP get_type(BSTR* p) override {
    HTML_MEMBER("IHTMLSelectionObject", "get_type");
    CoreLock lock(core_->lock());
    bool range = core_->focused != nullptr && core_->selection_start != core_->selection_end;
    return to_bstr(range ? u"Text" : u"None", p);
  }
  STDMETHODIMP createRange(IDispatch** range) override {
    HTML_MEMBER("IHTMLSelectionObject", "createRange");
    if (range == nullptr) return E_POINTER;
    *range = new_text_range(core_);
    return S_OK;
  }

 private:
  static constexpr const auto& members = document_members<MshtmlDocument>;
  DocumentCore* core_;
  IMarkupServices* markup_services_ = nullptr;
  IDisplayServices* display_services_ = nullptr;
  std::unique_ptr<NodeObject> editing_;
};

}  // namespace

void attach_mshtml_objects(DocumentCore* core) {
  attach_document_objects<IHTMLDocument2, MshtmlDocument, IHTMLWindow2, MshtmlWindow>(core);
}

}  // namespace host::html
