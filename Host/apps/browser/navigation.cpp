// Navigation: addresses to files of the device root (a form's fields in the address or the body
// go to the record of page requests: the phone has no server to read them), the document made
// from the file (or a short error page), and the browser events in the platform's order with
// the ready state rising as the load goes on. The test settings (host/browser_switches.h) cut
// it short.
#include <compact_dom.h>
#include <exdispid.h>
#include <host/browser_switches.h>
#include <host/html_page_view.h>
#include <host/page_requests.h>
#include <mshtml.h>

#include "browser/browser.h"
#include "browser/browser_object.h"
#include "kernel/internal/unicode_text.h"

namespace browser {
namespace {

constexpr char16_t browser_key[] = u"Software\\Microsoft\\Internet Explorer";
constexpr char16_t flavour_value[] = u"DocumentModel";
constexpr char16_t form_content_type[] = u"Content-Type: application/x-www-form-urlencoded\r\n";

std::u16string lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return text;
}

bool starts_with(const std::u16string& text, const std::u16string& prefix) {
  return lower(text.substr(0, prefix.size())) == prefix;
}

// Joins the parts of a path given with '/' or '\' under `base`; empty when a part would climb
// out ("..") or is empty where a name is needed.
std::u16string joined(std::u16string base, const std::u16string& path) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find_first_of(u"/\\", at);
    if (end == std::u16string::npos) end = path.size();
    std::u16string part = path.substr(at, end - at);
    if (part == u"..") return {};
    if (!part.empty() && part != u".") base += u"\\" + part;
    at = end + 1;
  }
  return base;
}

bool is_folder(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::u16string escaped(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'&') out += u"&amp;";
    else if (c == u'<') out += u"&lt;";
    else if (c == u'>') out += u"&gt;";
    else out += c;
  }
  return out;
}

std::string error_page(const std::u16string& url) {
  return "<html><head><title>Page not found</title></head><body><p>The page cannot be shown.</p><p>" +
         host::text::utf8_from_utf16(escaped(url)) + "</p></body></html>";
}

std::u16string document_title(IUnknown* document) {
  BSTR title = nullptr;
  IHTMLDocument2* html = nullptr;
  ICompactDocument* compact = nullptr;
  if (SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)))) {
    html->get_title(&title);
    html->Release();
  } else if (SUCCEEDED(document->QueryInterface(IID_ICompactDocument, reinterpret_cast<void**>(&compact)))) {
    compact->get_title(&title);
    compact->Release();
  }
  std::u16string text = title != nullptr ? std::u16string(title, SysStringLen(title)) : std::u16string();
  SysFreeString(title);
  return text;
}

// Arguments of the events, owned here and cleared after the call.
struct EventArguments {
  std::vector<VARIANT> values;
  ~EventArguments() {
    for (VARIANT& value : values) VariantClear(&value);
  }
};

VARIANT dispatch_argument(BrowserObject* browser) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = static_cast<IWebBrowser2*>(browser);
  browser->AddRef();
  return value;
}

VARIANT text_argument(const std::u16string& text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return value;
}

VARIANT number_argument(LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

VARIANT reference_to(VARIANT* target) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_VARIANT | VT_BYREF;
  value.pvarVal = target;
  return value;
}

// DocumentComplete and NavigateComplete2: (browser, URL).
void fire_with_url(BrowserObject* source, DISPID event, const std::u16string& url) {
  VARIANT address = text_argument(url);
  VARIANT arguments[] = {dispatch_argument(source), reference_to(&address)};
  state().top->fire(event, arguments, 2);
  VariantClear(&arguments[0]);
  VariantClear(&address);
}

// BeforeNavigate2; true when a sink cancelled the navigation.
bool fire_before_navigate(const NavigateRequest& request) {
  VARIANT url = text_argument(request.url), flags = number_argument(0), target = text_argument(request.target);
  // The body itself is not offered to the sinks: the host has no safe arrays to carry it.
  VARIANT post_data, headers = text_argument(request.post ? form_content_type : u"");
  VariantInit(&post_data);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT cancel_reference;
  VariantInit(&cancel_reference);
  cancel_reference.vt = VT_BOOL | VT_BYREF;
  cancel_reference.byref = &cancel;
  VARIANT arguments[] = {dispatch_argument(state().top), reference_to(&url), reference_to(&flags),
                         reference_to(&target), reference_to(&post_data), reference_to(&headers), cancel_reference};
  state().top->fire(DISPID_BEFORENAVIGATE2, arguments, 7);
  VariantClear(&arguments[0]);
  for (VARIANT* value : {&url, &flags, &target, &post_data, &headers}) VariantClear(value);
  return cancel != VARIANT_FALSE;
}

void fire_progress(LONG progress, LONG maximum) {
  VARIANT arguments[] = {number_argument(progress), number_argument(maximum)};
  state().top->fire(DISPID_PROGRESSCHANGE, arguments, 2);
}

void fire_title(const std::u16string& title) {
  VARIANT arguments[] = {text_argument(title)};
  state().top->fire(DISPID_TITLECHANGE, arguments, 1);
  VariantClear(&arguments[0]);
}

IUnknown* make_document(const std::u16string& url) {
  BrowserState& s = state();
  host::HtmlDocumentOptions options;
  options.flavour = s.flavour;
  RECT view{};
  GetClientRect(s.view, &view);
  options.view_width = view.right - view.left;
  options.view_height = view.bottom - view.top;
  options.screen_width = GetSystemMetrics(SM_CXSCREEN);
  options.screen_height = GetSystemMetrics(SM_CYSCREEN);
  options.url = url;
  options.without_title = host::browser_test_setting(host::BrowserTestSetting::no_title);
  IUnknown* document = nullptr;
  std::u16string path = device_path_of(url);
  if (path.empty() || FAILED(host::create_html_document_from_file(path.c_str(), options, &document)))
    if (FAILED(host::create_html_document_from_string(error_page(url), options, &document))) return nullptr;
  return document;
}

// Links clicked in the page (or its frames), forms sent and changes of what it shows come back
// to the browser's thread.
void observe(IUnknown* document) {
  HWND frame = state().frame, view = state().view;
  auto observe_one = [frame, view](IUnknown* page) {
    host::set_html_link_observer(page, [frame](const std::u16string& href, const std::u16string&) {
      PostMessageW(frame, WM_BROWSER_FOLLOW_LINK, 0, reinterpret_cast<LPARAM>(new std::u16string(href)));
    });
    host::set_html_form_observer(page, [frame](const host::HtmlFormSubmission& submission) {
      PostMessageW(frame, WM_BROWSER_SUBMIT, 0, reinterpret_cast<LPARAM>(new host::HtmlFormSubmission(submission)));
    });
    host::set_html_view_observer(page, [view] { PostMessageW(view, WM_BROWSER_VIEW_CHANGED, 0, 0); });
  };
  observe_one(document);
  for (IUnknown* frame_document : host::html_frame_documents(document)) {
    observe_one(frame_document);
    frame_document->Release();
  }
}

void complete_frames(IUnknown* document) {
  for (IUnknown* frame_document : host::html_frame_documents(document)) {
    BrowserObject* frame = BrowserObject::create(false);
    frame->set_document(frame_document);
    frame->set_ready_state(READYSTATE_COMPLETE);
    state().frame_browsers.push_back(frame);
    fire_with_url(frame, DISPID_DOCUMENTCOMPLETE, host::html_document_url(frame_document));
    frame_document->Release();
  }
}

}  // namespace

std::u16string device_path_of(const std::u16string& url) {
  std::u16string rest;
  if (starts_with(url, u"http://")) rest = url.substr(7);
  else if (starts_with(url, u"https://")) rest = url.substr(8);
  else if (starts_with(url, u"file://")) {
    std::u16string path = url.substr(7);
    size_t end = path.find_first_of(u"?#");
    return joined(u"", path.substr(0, end));
  } else {
    return {};
  }
  rest = rest.substr(0, rest.find_first_of(u"?#"));
  size_t slash = rest.find(u'/');
  std::u16string host_name = lower(rest.substr(0, slash));
  if (host_name.empty() || host_name == u".." || host_name == u"." || host_name.find(u'\\') != std::u16string::npos)
    return {};
  std::u16string path = slash == std::u16string::npos ? std::u16string() : rest.substr(slash + 1);
  std::u16string device_path = joined(u"\\Web\\" + host_name, path);
  if (device_path.empty()) return {};
  if (path.empty() || path.back() == u'/' || is_folder(device_path)) device_path += u"\\index.html";
  return device_path;
}

HRESULT navigate(const NavigateRequest& request) {
  BrowserState& s = state();
  unsigned number = ++s.navigation;
  READYSTATE before = READYSTATE_UNINITIALIZED;
  s.top->get_ReadyState(&before);
  if (fire_before_navigate(request)) return S_OK;
  if (!request.back && !s.url.empty()) s.history.push_back(s.url);
  s.url = request.url;
  s.top->set_ready_state(READYSTATE_LOADING);
  if (host::browser_test_setting(host::BrowserTestSetting::navigation_fails)) {
    s.top->set_ready_state(before);
    return E_FAIL;
  }
  host::record_page_request({request.post, request.url, request.body});
  PostMessageW(s.frame, WM_BROWSER_LOAD, number, 0);
  return S_OK;
}

bool go_back() {
  BrowserState& s = state();
  if (s.history.empty()) return false;
  NavigateRequest request{s.history.back(), {}, true};
  s.history.pop_back();
  navigate(request);
  return true;
}

void drop_page() {
  BrowserState& s = state();
  destroy_control_windows();
  for (BrowserObject* frame : s.frame_browsers) frame->Release();
  s.frame_browsers.clear();
  if (s.top != nullptr) s.top->set_document(nullptr);
  if (s.document != nullptr) {
    host::set_html_link_observer(s.document, nullptr);
    host::set_html_form_observer(s.document, nullptr);
    host::set_html_view_observer(s.document, nullptr);
    s.document->Release();
    s.document = nullptr;
  }
}

void load(unsigned number) {
  BrowserState& s = state();
  if (number != s.navigation) return;  // a later navigation replaced this one
  drop_page();
  InvalidateRect(s.view, nullptr, TRUE);
  if (host::browser_test_setting(host::BrowserTestSetting::no_document)) return;
  IUnknown* document = make_document(s.url);
  if (document == nullptr) return;
  s.document = document;
  s.top->set_document(document);
  s.top->set_ready_state(READYSTATE_LOADED);
  observe(document);
  fire_with_url(s.top, DISPID_NAVIGATECOMPLETE2, s.url);
  s.top->set_ready_state(READYSTATE_INTERACTIVE);
  if (s.flavour == host::HtmlFlavour::compact) make_control_windows();
  InvalidateRect(s.view, nullptr, TRUE);
  fire_progress(100, 100);
  fire_title(document_title(document));
  if (host::browser_test_setting(host::BrowserTestSetting::page_never_completes)) return;
  complete_frames(document);
  s.top->set_ready_state(READYSTATE_COMPLETE);
  fire_with_url(s.top, DISPID_DOCUMENTCOMPLETE, s.url);
}

host::HtmlFlavour configured_flavour() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, browser_key, 0, 0, &key) != ERROR_SUCCESS) return host::HtmlFlavour::mshtml;
  WCHAR text[32] = {};
  DWORD size = sizeof(text) - sizeof(WCHAR), type = 0;
  LONG result = RegQueryValueExW(key, flavour_value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return host::HtmlFlavour::mshtml;
  return _wcsicmp(text, u"compact") == 0 ? host::HtmlFlavour::compact : host::HtmlFlavour::mshtml;
}

}  // namespace browser
