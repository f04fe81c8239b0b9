// Live form state: clicks on check boxes, radio buttons and anchors, values written and read,
// the selected option, the focus and its selection.
#include "html_test_support.h"

using namespace html_test;

namespace {

const char form_page[] =
    "<body><form><input id=box type=checkbox><input id=r1 type=radio name=g checked>"
    "<input id=r2 type=radio name=g><input id=other type=radio name=h checked>"
    "<input id=field type=text value=start><select id=s><option>one</option><option selected>two</option>"
    "</select><textarea id=area>a\nb</textarea></form><a id=link href='next.htm' target=main><b id=inside>go</b></a>"
    "</body>";

bool checked(IUnknown* document, const char16_t* id) {
  Ref<IHTMLOptionButtonElement> button =
      as<IHTMLOptionButtonElement>(element_by_id(document, id).get(), IID_IHTMLOptionButtonElement);
  VARIANT_BOOL state = 1;
  EXPECT_EQ(S_OK, button->get_checked(&state));
  EXPECT_TRUE(state == VARIANT_TRUE || state == VARIANT_FALSE);
  return state == VARIANT_TRUE;
}

TEST(FormState, ClicksToggleCheckBoxesAndSelectRadioButtonsWithinTheirGroup) {
  Ref<IUnknown> document = document_from(form_page);
  struct Step {
    const char16_t* clicked;
    bool box, r1, r2, other;
  } steps[] = {
      {u"box", true, true, false, true},
      {u"r2", true, false, true, true},
      {u"box", false, false, true, true},
      {u"r2", false, false, true, true},
      {u"r1", false, true, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(narrow(step.clicked));
    ASSERT_EQ(S_OK, element_by_id(document.get(), step.clicked)->click());
    EXPECT_EQ(step.box, checked(document.get(), u"box"));
    EXPECT_EQ(step.r1, checked(document.get(), u"r1"));
    EXPECT_EQ(step.r2, checked(document.get(), u"r2"));
    EXPECT_EQ(step.other, checked(document.get(), u"other"));
  }
  Ref<IHTMLOptionButtonElement> box =
      as<IHTMLOptionButtonElement>(element_by_id(document.get(), u"box").get(), IID_IHTMLOptionButtonElement);
  ASSERT_EQ(S_OK, box->put_checked(VARIANT_TRUE));
  EXPECT_TRUE(checked(document.get(), u"box"));
}

// An input of a type the browser does not know (a search, e-mail, telephone, address or number
// field of a newer page), as one without a type, is a text field: its type reads "text" and its
// value is live; the types it knows keep their own.
TEST(FormState, AnInputOfATypeTheBrowserDoesNotKnowIsATextField) {
  Ref<IUnknown> document = document_from(
      "<body><form><input id=search type=search value=trams><input id=mail type=EMAIL><input id=tel type=tel>"
      "<input id=none><input id=number type=number><input id=box type=checkbox><input id=pass type=Password>"
      "<input id=hidden type=hidden></form></body>");
  struct Case {
    const char16_t* id;
    const char16_t* type;
  } const cases[] = {{u"search", u"text"},    {u"mail", u"text"},  {u"tel", u"text"},
                     {u"none", u"text"},      {u"number", u"text"}, {u"box", u"checkbox"},
                     {u"pass", u"password"},  {u"hidden", u"hidden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.id));
    Ref<IHTMLInputElement> input =
        as<IHTMLInputElement>(element_by_id(document.get(), c.id).get(), IID_IHTMLInputElement);
    BSTR type = nullptr;
    ASSERT_EQ(S_OK, input->get_type(&type));
    EXPECT_EQ(std::u16string(c.type), taken(type));
  }
  Ref<IHTMLInputTextElement> search =
      as<IHTMLInputTextElement>(element_by_id(document.get(), u"search").get(), IID_IHTMLInputTextElement);
  ASSERT_TRUE(search);
  BSTR value = nullptr;
  ASSERT_EQ(S_OK, search->get_value(&value));
  EXPECT_EQ(u"trams", taken(value));
}

TEST(FormState, ValuesAndTheSelectedOptionAreLive) {
  Ref<IUnknown> document = document_from(form_page);
  Ref<IHTMLInputTextElement> field =
      as<IHTMLInputTextElement>(element_by_id(document.get(), u"field").get(), IID_IHTMLInputTextElement);
  BSTR text = nullptr;
  ASSERT_EQ(S_OK, field->get_value(&text));
  EXPECT_EQ(u"start", taken(text));
  BSTR typed = SysAllocString(u"typed");
  ASSERT_EQ(S_OK, field->put_value(typed));
  SysFreeString(typed);
  ASSERT_EQ(S_OK, field->get_value(&text));
  EXPECT_EQ(u"typed", taken(text));

  Ref<IHTMLTextAreaElement> area =
      as<IHTMLTextAreaElement>(element_by_id(document.get(), u"area").get(), IID_IHTMLTextAreaElement);
  ASSERT_EQ(S_OK, area->get_value(&text));
  EXPECT_EQ(u"a\r\nb", taken(text));

  Ref<IHTMLSelectElement> select =
      as<IHTMLSelectElement>(element_by_id(document.get(), u"s").get(), IID_IHTMLSelectElement);
  LONG index = -2, size = 0;
  ASSERT_EQ(S_OK, select->get_selectedIndex(&index));
  EXPECT_EQ(1, index);
  ASSERT_EQ(S_OK, select->get_size(&size));
  EXPECT_EQ(1, size);
  ASSERT_EQ(S_OK, select->put_selectedIndex(0));
  Ref<IDispatch> options_dispatch;
  ASSERT_EQ(S_OK, select->get_options(options_dispatch.out()));
  Ref<IHTMLElementCollection> options = as<IHTMLElementCollection>(options_dispatch.get(), IID_IHTMLElementCollection);
  select->get_selectedIndex(&index);
  Ref<IDispatch> chosen;
  options->item(number_variant(index), number_variant(0), chosen.out());
  ASSERT_EQ(S_OK, as<IHTMLOptionElement>(chosen.get(), IID_IHTMLOptionElement)->get_text(&text));
  EXPECT_EQ(u"one", taken(text));
  ASSERT_EQ(S_OK, select->put_selectedIndex(7));
  select->get_selectedIndex(&index);
  EXPECT_EQ(-1, index);
}

TEST(FormState, AClickInsideAnAnchorIsReportedToTheBrowser) {
  Ref<IUnknown> document = document_from(form_page);
  std::vector<std::u16string> reported;
  ASSERT_TRUE(host::set_html_link_observer(document.get(), [&](const std::u16string& href, const std::u16string& target) {
    reported.push_back(href + u"|" + target);
  }));
  element_by_id(document.get(), u"inside")->click();
  element_by_id(document.get(), u"field")->click();
  ASSERT_EQ(1u, reported.size());
  EXPECT_EQ(u"http://www.example.com/pages/next.htm|main", reported[0]);
  Ref<IHTMLAnchorElement> anchor =
      as<IHTMLAnchorElement>(element_by_id(document.get(), u"link").get(), IID_IHTMLAnchorElement);
  BSTR href = nullptr;
  ASSERT_EQ(S_OK, anchor->get_href(&href));
  EXPECT_EQ(u"http://www.example.com/pages/next.htm", taken(href));
}

TEST(FormState, TheFocusedFieldKeepsASelection) {
  Ref<IUnknown> document = document_from(form_page);
  Ref<IHTMLElement> field = element_by_id(document.get(), u"field");
  ASSERT_EQ(S_OK, as<IHTMLElement2>(field.get(), IID_IHTMLElement2)->focus());
  IUnknown* focused = nullptr;
  LONG start = -1, end = -1;
  ASSERT_TRUE(host::html_focus(document.get(), &focused, &start, &end));
  EXPECT_EQ(identity(field.get()), focused);
  if (focused != nullptr) focused->Release();
  EXPECT_EQ(5, start);  // the caret after the value
  EXPECT_EQ(5, end);
  Ref<IHTMLSelectionObject> selection;
  as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_selection(selection.out());
  BSTR type = nullptr;
  selection->get_type(&type);
  EXPECT_EQ(u"None", taken(type));
  ASSERT_TRUE(host::set_html_selection(document.get(), 1, 99));
  host::html_focus(document.get(), nullptr, &start, &end);
  EXPECT_EQ(1, start);
  EXPECT_EQ(5, end);
  selection->get_type(&type);
  EXPECT_EQ(u"Text", taken(type));
  as<IHTMLElement2>(element_by_id(document.get(), u"box").get(), IID_IHTMLElement2)->focus();
  EXPECT_FALSE(host::set_html_selection(document.get(), 0, 0));  // a check box takes no text
}

// A shorter value put through either flavour keeps the focused field's selection within it.
TEST(FormState, ANewValueKeepsTheFocusedFieldsSelectionWithinItInBothFlavours) {
  struct Case {
    host::HtmlFlavour flavour;
    HRESULT (*focus)(IUnknown* document);
    HRESULT (*put_value)(IUnknown* document, BSTR value);
  } cases[] = {
      {host::HtmlFlavour::mshtml,
       [](IUnknown* document) {
         return as<IHTMLElement2>(element_by_id(document, u"field").get(), IID_IHTMLElement2)->focus();
       },
       [](IUnknown* document, BSTR value) {
         return as<IHTMLInputTextElement>(element_by_id(document, u"field").get(), IID_IHTMLInputTextElement)
             ->put_value(value);
       }},
      {host::HtmlFlavour::compact, [](IUnknown* document) { return compact_by_id(document, u"field")->focus(); },
       [](IUnknown* document, BSTR value) {
         return as<ICompactTextInput>(compact_by_id(document, u"field").get(), IID_ICompactTextInput)
             ->put_value(value);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flavour == host::HtmlFlavour::compact ? "compact" : "mshtml");
    Ref<IUnknown> document = document_from(form_page, c.flavour);
    ASSERT_EQ(S_OK, c.focus(document.get()));
    ASSERT_TRUE(host::set_html_selection(document.get(), 1, 5));  // "tart" of "start"
    BSTR shorter = SysAllocString(u"ab");
    ASSERT_EQ(S_OK, c.put_value(document.get(), shorter));
    SysFreeString(shorter);
    LONG start = -1, end = -1;
    ASSERT_TRUE(host::html_focus(document.get(), nullptr, &start, &end));
    EXPECT_EQ(1, start);
    EXPECT_EQ(2, end);
  }
}

}  // namespace

namespace {

// A form of each kind of field, sent by each of its buttons.
const char sent_form[] =
    "<body><form id=f action='done.htm?old=1#end' method=%s>"
    "<input name=text value='Ann Lee'><input type=password name=pass value='a&b=c'>"
    "<input type=hidden name=token value=7><input type=checkbox name=box checked>"
    "<input type=checkbox name=off value=no><input type=radio name=r value=one>"
    "<input type=radio name=r value=two checked><input name=blank value=x disabled><input value=unnamed>"
    "<select name=s><option value=v1>one</option><option selected> two </option></select>"
    "<textarea name=area>line 1\nlíne 2</textarea><input type=submit id=go name=go value=Go>"
    "<input type=submit id=plain value=Plain><input type=image id=picture name=pic alt=pic>"
    "<input type=reset id=reset><input type=button id=push name=push value=Push>"
    "<button id=element name=b value=pressed>Send <b id=inside>it</b></button>"
    "<button type=button id=inert>Nothing</button></form>"
    "<input type=submit id=outside value=Outside></body>";

const std::string fields =
    "text=Ann+Lee&pass=a%26b%3Dc&token=7&box=on&r=two&s=two&area=line+1%0D%0Al%C3%ADne+2";

}  // namespace

// The fields a browser sends, in page order: named fields that are not disabled, checked boxes
// and radio buttons only (a box without a value "on"), the chosen option's value (its text
// without the blanks around it when it has none), a text area's lines joined by CR LF, and of
// the buttons the one that sends the form alone (a click inside a push button presses it);
// UTF-8, blanks as "+", every other character beyond letters, digits and "*-._" escaped. A GET puts them in the action's address in place of its query; a POST sends them as
// the body. A button that does not submit, or one in no form, sends nothing.
TEST(FormSubmission, ASubmitButtonSendsTheFormsFieldsAsABrowserDoes) {
  struct Case {
    const char* method;
    const char16_t* pressed;
    bool sent;
    std::string address, body;
  } const cases[] = {
      {"get", u"go", true, "http://www.example.com/pages/done.htm?" + fields + "&go=Go#end", ""},
      {"GET", u"plain", true, "http://www.example.com/pages/done.htm?" + fields + "#end", ""},
      {"get", u"picture", true, "http://www.example.com/pages/done.htm?" + fields + "&pic.x=0&pic.y=0#end", ""},
      {"post", u"element", true, "http://www.example.com/pages/done.htm?old=1#end", fields + "&b=pressed"},
      {"post", u"inside", true, "http://www.example.com/pages/done.htm?old=1#end", fields + "&b=pressed"},
      {"Post", u"go", true, "http://www.example.com/pages/done.htm?old=1#end", fields + "&go=Go"},
      {"post", u"reset", false, "", ""},
      {"post", u"push", false, "", ""},
      {"post", u"inert", false, "", ""},
      {"post", u"outside", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + narrow(c.pressed));
    char page[sizeof sent_form + 8];
    std::snprintf(page, sizeof page, sent_form, c.method);
    Ref<IUnknown> document = document_from(page);
    std::vector<host::HtmlFormSubmission> sent;
    std::vector<std::u16string> followed;
    ASSERT_TRUE(host::set_html_form_observer(document.get(), [&](const host::HtmlFormSubmission& s) { sent.push_back(s); }));
    host::set_html_link_observer(document.get(), [&](const std::u16string& href, const std::u16string&) {
      followed.push_back(href);
    });
    ASSERT_EQ(S_OK, element_by_id(document.get(), c.pressed)->click());
    EXPECT_TRUE(followed.empty());
    ASSERT_EQ(c.sent ? 1u : 0u, sent.size());
    if (!c.sent) continue;
    EXPECT_EQ(c.address, narrow(sent[0].address));
    EXPECT_EQ(std::string(c.method) != "get" && std::string(c.method) != "GET", sent[0].post);
    EXPECT_EQ(c.body, sent[0].body);
  }
}

// A form without an action goes to the page's own address; its fields replace that address's
// query. Without an observer a click sends nothing and changes nothing.
TEST(FormSubmission, AFormWithoutAnActionGoesToThePagesOwnAddress) {
  Ref<IUnknown> document = document_from("<body><form><input name=q value='a b'><input type=submit id=go></form></body>");
  std::vector<host::HtmlFormSubmission> sent;
  EXPECT_EQ(S_OK, element_by_id(document.get(), u"go")->click());
  ASSERT_TRUE(host::set_html_form_observer(document.get(), [&](const host::HtmlFormSubmission& s) { sent.push_back(s); }));
  EXPECT_EQ(S_OK, element_by_id(document.get(), u"go")->click());
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("http://www.example.com/pages/start.htm?q=a+b", narrow(sent[0].address));
  EXPECT_FALSE(sent[0].post);
}
