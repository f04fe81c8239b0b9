// A test browser showing the host's documents, with the helper object sited on it and the
// reader's end of the page channel registered: load a page, put the cursor on an element, ask
// the server and read the pointer events it sent.
#pragma once

#include <host/html_documents.h>
#include <host/html_page_view.h>
#include <host/html_switches.h>
#include <host/input_log.h>
#include <string.h>

#include <string>

#include "browser_helper.h"
#include "fake_browser.h"
#include "kernel/internal/clock.h"
#include "page_client.h"
#include "page_model_fixture.h"
#include "page_process.h"
#include "qvl_mem.h"
#include "reader_contract.h"

namespace page_test {

inline constexpr DWORD CLIENT_ID = 0x100;
inline constexpr LONG REFUSED = -1;

// The test browser window is at (0, 20), 240 x 280, on a screen of 240 x 320.
class BrowserPageTest : public PageModelTest {
 protected:
  void SetUp() override {
    PageModelTest::SetUp();
    host::clock::use_virtual(true);
    pageBusy->store(-1);
    mshtmlFlavour = false;
    top = new FakeBrowser;
    top->window = browser;
    helper = new BrowserHelper;
    ASSERT_TRUE(client.open());
    ASSERT_EQ(S_OK, helper->SetSite(static_cast<IWebBrowser2*>(top)));
    ASSERT_TRUE(client.register_client(browser));
  }
  void TearDown() override {
    client.close();
    helper->Release();
    top->Release();
    host::clock::use_virtual(false);
    PageModelTest::TearDown();
  }

  void load(const std::string& html, host::HtmlFlavour flavour = host::HtmlFlavour::mshtml) {
    top->before_navigate();
    page = make_document(html, flavour);
    top->set_document(page.get());
    top->ready = READYSTATE_COMPLETE;
    top->document_complete(top);
    ASSERT_NE(nullptr, documentState);
    host::take_pointer_log();
  }
  // Puts the page cursor on the record of the element with that id (the first of its records).
  void go_to(const char16_t* id) {
    const auto& records = documentState->model().elements();
    for (size_t i = 0; i < records.size(); ++i) {
      IHTMLElement* element = records[i]->htmlElement.get();
      if (element != nullptr && read_text(element, &IHTMLElement::get_id) == id) {
        ASSERT_TRUE(documentState->move_to_index(static_cast<LONG>(i)));
        return;
      }
    }
    FAIL() << "no record for " << narrow(id);
  }
  ComRef<IHTMLElement> element(const char16_t* id) {
    ComRef<IHTMLDocument2> html = query<IHTMLDocument2>(page.get(), IID_IHTMLDocument2);
    ComRef<IHTMLElementCollection> all;
    ComRef<IDispatch> item;
    VARIANT name{}, index{};
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(id);
    index.vt = VT_I4;
    EXPECT_EQ(S_OK, html->get_all(all.out()));
    EXPECT_EQ(S_OK, all->item(name, index, item.out()));
    VariantClear(&name);
    return query<IHTMLElement>(item.get(), IID_IHTMLElement);
  }
  // Focuses the field and sets its selection (indexes of its value).
  void select_in(const char16_t* id, LONG start, LONG end) {
    ASSERT_EQ(S_OK, query<IHTMLElement2>(element(id).get(), IID_IHTMLElement2)->focus());
    ASSERT_TRUE(host::set_html_selection(page.get(), start, end));
  }
  LONG answer(DWORD command) {
    PAGE_REPLY reply{};
    LONG value = REFUSED;
    if (client.request(command, nullptr, 0, &reply) && reply.status == PAGE_STATUS_DONE) {
      value = -2;
      if (reply.length == 4) memcpy(&value, reply.data, 4);
      if (reply.length == 0) value = 0;
    }
    qvl_delete(reply.data);
    return value;
  }
  std::string text_answer(DWORD command) {
    PAGE_REPLY reply{};
    std::string text = "<refused>";
    if (client.request(command, nullptr, 0, &reply) && reply.status == PAGE_STATUS_DONE)
      text = narrow(std::u16string(reinterpret_cast<const char16_t*>(reply.data), reply.length / 2));
    qvl_delete(reply.data);
    return text;
  }
  // The pointer events since the last call: "down x,y" or "up x,y", screen pixels.
  static std::string pointer_events() {
    std::string out;
    for (const host::PointerLogEntry& e : host::take_pointer_log()) {
      if (!out.empty()) out += "; ";
      out += (e.flags & MOUSEEVENTF_LEFTDOWN) ? "down " : (e.flags & MOUSEEVENTF_LEFTUP) ? "up " : "other ";
      out += std::to_string(e.point.x) + "," + std::to_string(e.point.y);
      if (e.extra_information != READER_POINTER_MARKER) out += " unmarked";
    }
    return out;
  }
  LONG current_sequence() {
    LONG sequence = -1;
    documentState->sequence(sequence);
    return sequence;
  }
  std::u16string field_value(const char16_t* id) {
    BSTR value = nullptr;
    ComRef<IHTMLElement> field = element(id);
    if (auto area = query<IHTMLTextAreaElement>(field.get(), IID_IHTMLTextAreaElement)) area->get_value(&value);
    else query<IHTMLInputTextElement>(field.get(), IID_IHTMLInputTextElement)->get_value(&value);
    return take_text(value);
  }

  FakeBrowser* top = nullptr;
  BrowserHelper* helper = nullptr;
  PageChannel client{CLIENT_ID};
  ComRef<IUnknown> page;
};

// A pointer event at a point of screen pixels (sent in absolute coordinates, every pixel lands
// on itself).
inline std::string pointer_at(const char* what, LONG x, LONG y) {
  return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
}
inline std::string up_at(LONG x, LONG y) { return pointer_at("up", x, y); }
inline std::string click_at(LONG x, LONG y) { return pointer_at("down", x, y) + "; " + pointer_at("up", x, y); }

}  // namespace page_test
