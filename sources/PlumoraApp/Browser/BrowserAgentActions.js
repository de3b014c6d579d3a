
  // The agent's page actions. The three constants above carry the request; everything below is
  // fixed. The program keeps nothing between runs: refs are counted afresh from the live page.
  const MAX_DEEP = 25000;
  const MAX_INTERACTIVE = 160;

  function stripQuotes(text) {
    const t = String(text).trim();
    if (t.length >= 2) {
      const first = t[0];
      const last = t[t.length - 1];
      if ((first === '"' || first === "'") && first === last) return t.slice(1, -1);
    }
    return t;
  }

  // The contains forms: the parenthesis that closes the text ends the selector.
  function containsForm(text, opener, baseRule) {
    const at = text.indexOf(opener);
    if (at < 0) return null;
    const base = text.slice(0, at);
    if (baseRule === "word" && !/^[A-Za-z][A-Za-z0-9_-]*\s*$/.test(base)) return null;
    let rest = text.slice(at + opener.length);
    if (!/\)\s*$/.test(rest)) return null;
    rest = rest.replace(/\)\s*$/, "");
    const inner = rest.replace(/^\s+/, "");
    const quote = inner[0];
    if ((quote === '"' || quote === "'") && /["']\s*$/.test(inner)) {
      const body = inner.replace(/\s*$/, "");
      if (body.length >= 2 && body[body.length - 1] === quote)
        return {kind: "contains", base: base.trim(), text: body.slice(1, -1).trim()};
    }
    return {kind: "contains", base: base.trim(), text: rest.trim()};
  }

  function parseSelectorSpec(raw) {
    const text = raw === null || raw === undefined ? "" : String(raw).trim();
    const lower = text.toLowerCase();
    if (lower.startsWith("css=")) return {kind: "css", value: text.slice(4).trim()};
    if (lower.startsWith("xpath=")) return {kind: "xpath", value: text.slice(6).trim()};
    const ref = /^ref\s*=\s*(\d+)$/i.exec(text);
    if (ref) return {kind: "ref", value: parseInt(ref[1], 10)};
    const textMatch = /^text\s*=\s*([\s\S]+)$/i.exec(text);
    if (textMatch) return {kind: "text", value: stripQuotes(textMatch[1]).trim()};
    const dotted = /^([A-Za-z][A-Za-z0-9_-]*)\s*\.contains\(([\s\S]*)\)\s*$/.exec(text);
    if (dotted) {
      const form = containsForm(text, ".contains(", "word");
      if (form) return form;
    }
    for (const opener of [":contains(", ":has-text("]) {
      const form = containsForm(text, opener, "any");
      if (form) return form;
    }
    return {kind: "css", value: text};
  }

  function isVisible(el) {
    if (!el || typeof el.getBoundingClientRect !== "function") return false;
    const rect = el.getBoundingClientRect();
    if (!(rect.width > 0 && rect.height > 0)) return false;
    const style = window.getComputedStyle(el);
    if (style.display === "none" || style.visibility === "hidden") return false;
    const opacity = style.opacity === "" ? 1 : parseFloat(style.opacity);
    return opacity !== 0;
  }

  function normalizeText(text) {
    if (text === null || text === undefined) return "";
    return String(text).replace(/\s+/g, " ").trim();
  }

  function cssEscape(text) {
    if (window.CSS && typeof window.CSS.escape === "function") return window.CSS.escape(text);
    return String(text).replace(/[^A-Za-z0-9_-]/g, ch => "\\" + ch);
  }

  function quoteAttr(value) {
    return '"' + String(value).replace(/"/g, '\\"') + '"';
  }

  function selectorFor(el) {
    if (el.id) return "#" + cssEscape(el.id);
    const tag = el.tagName.toLowerCase();
    for (const attr of ["data-testid", "data-test", "data-qa"]) {
      const value = el.getAttribute(attr);
      if (value) return tag + "[" + attr + "=" + quoteAttr(value) + "]";
    }
    const name = el.getAttribute("name");
    if (name) return tag + "[name=" + quoteAttr(name) + "]";
    const label = el.getAttribute("aria-label");
    if (label) return tag + "[aria-label=" + quoteAttr(label) + "]";
    const parts = [];
    let node = el;
    while (node && node.nodeType === 1 && parts.length < 5) {
      let part = node.tagName.toLowerCase();
      const classes = Array.from(node.classList || []).slice(0, 2);
      for (const cls of classes) part += "." + cssEscape(cls);
      const parent = node.parentElement;
      if (parent) {
        const same = Array.from(parent.children).filter(child => child.tagName === node.tagName);
        if (same.length > 1) part += ":nth-of-type(" + (same.indexOf(node) + 1) + ")";
      }
      parts.unshift(part);
      node = node.parentElement;
    }
    return parts.join(" > ");
  }

  function associatedLabelText(el) {
    const texts = [];
    if (el.labels) for (const label of Array.from(el.labels)) texts.push(label.innerText || label.textContent);
    if (el.id) {
      for (const label of Array.from(document.querySelectorAll("label[for]"))) {
        if (label.getAttribute("for") === el.id) texts.push(label.innerText || label.textContent);
      }
    }
    const enclosing = el.closest ? el.closest("label") : null;
    if (enclosing) texts.push(enclosing.innerText || enclosing.textContent);
    return normalizeText(texts.join(" "));
  }

  function accessibleName(el) {
    const pieces = [];
    const labelledBy = el.getAttribute("aria-labelledby");
    if (labelledBy) {
      pieces.push(labelledBy.split(/\s+/).map(id => {
        const named = document.getElementById(id);
        return named ? named.innerText || named.textContent : "";
      }).join(" "));
    }
    for (const attr of ["aria-label", "alt", "title", "placeholder"]) pieces.push(el.getAttribute(attr));
    pieces.push(associatedLabelText(el));
    pieces.push(el.innerText);
    pieces.push(el.textContent);
    if (typeof el.value === "string") pieces.push(el.value);
    pieces.push(el.getAttribute("name"));
    pieces.push(el.id);
    return normalizeText(pieces.map(normalizeText).filter(piece => piece !== "").join(" "));
  }

  function allElementsDeep() {
    const out = [];
    const stack = [document];
    while (stack.length > 0 && out.length < MAX_DEEP) {
      const node = stack.pop();
      if (node === document) {
        if (document.documentElement) stack.push(document.documentElement);
        continue;
      }
      if (node.nodeType === 11) {
        for (const child of Array.from(node.children)) stack.push(child);
        continue;
      }
      out.push(node);
      if (node.shadowRoot) stack.push(node.shadowRoot);
      for (const child of Array.from(node.children)) stack.push(child);
    }
    return out;
  }

  const interactiveSelector = [
    "a[href]", "button", "input", "textarea", "select", "option", "summary", "details",
    "[contenteditable='true']", "[contenteditable='']", "[role='button']", "[role='link']",
    "[role='textbox']", "[role='searchbox']", "[role='combobox']", "[role='checkbox']",
    "[role='radio']", "[role='menuitem']", "[tabindex]:not([tabindex='-1'])", "[aria-label]", "[title]"
  ].join(",");

  function interactiveElements() {
    const out = [];
    const seen = new Set();
    for (const el of allElementsDeep()) {
      if (out.length >= MAX_INTERACTIVE) break;
      if (!(el instanceof HTMLElement) || seen.has(el)) continue;
      let matches = false;
      try {
        matches = el.matches(interactiveSelector);
      } catch (e) {
        continue;
      }
      if (matches && isVisible(el)) {
        seen.add(el);
        out.push(el);
      }
    }
    return out;
  }

  function refElement(text) {
    const match = /^ref\s*=\s*(\d+)$/i.exec(String(text).trim());
    if (!match) return null;
    const index = parseInt(match[1], 10);
    const list = interactiveElements();
    return index >= 1 && index <= list.length ? list[index - 1] : null;
  }

  function elementSummary(el, i) {
    const rect = el.getBoundingClientRect();
    let href = "";
    if (el.href !== undefined && typeof el.href === "string") href = el.href;
    else if (el.getAttribute("href")) href = el.getAttribute("href");
    return {
      ref: i + 1,
      tag: el.tagName.toLowerCase(),
      role: el.getAttribute("role") || "",
      type: el.getAttribute("type") || "",
      name: accessibleName(el).slice(0, 220),
      value: el.value === undefined || el.value === null ? "" : String(el.value).slice(0, 160),
      href: String(href).slice(0, 320),
      selector: selectorFor(el),
      rect: {x: Math.round(rect.left), y: Math.round(rect.top), width: Math.round(rect.width),
             height: Math.round(rect.height)}
    };
  }

  function pageSnapshot() {
    const body = document.body;
    const fullText = normalizeText(body ? body.innerText : "");
    const selection = window.getSelection ? normalizeText(String(window.getSelection())) : "";
    const headings = [];
    for (const heading of Array.from(document.querySelectorAll("h1,h2,h3,h4,h5,h6"))) {
      if (headings.length >= 30) break;
      if (!isVisible(heading)) continue;
      headings.push({level: parseInt(heading.tagName.slice(1), 10),
                     text: normalizeText(heading.innerText || heading.textContent).slice(0, 240)});
    }
    const interactive = interactiveElements();
    const root = document.documentElement;
    const scrollHeight = Math.max(root ? root.scrollHeight : 0, body ? body.scrollHeight : 0);
    return {
      success: true,
      url: String(window.location.href),
      title: document.title || "",
      selection: selection,
      readableText: fullText.slice(0, 24000),
      readableTextLength: fullText.length,
      viewport: {width: Math.round(window.innerWidth), height: Math.round(window.innerHeight)},
      scroll: {x: Math.round(window.scrollX), y: Math.round(window.scrollY),
               maxY: Math.max(0, Math.round(scrollHeight - window.innerHeight))},
      headings: headings,
      interactiveElements: interactive.slice(0, 120).map(elementSummary),
      summary: `Observed ${interactiveElements().length} visible interactive elements and ${fullText.length} readable characters.`
    };
  }

  function deepQuerySelectorAll(selector) {
    try {
      document.querySelector(selector);
    } catch (e) {
      return [];
    }
    return allElementsDeep().filter(el => {
      try {
        return el.matches(selector);
      } catch (e) {
        return false;
      }
    });
  }

  function findByText(text, baseSelector, deep) {
    const wanted = normalizeText(text).toLowerCase();
    if (wanted === "") return {element: null, candidates: 0};
    let preferred = [];
    if (baseSelector) {
      try {
        preferred = Array.from(document.querySelectorAll(baseSelector));
      } catch (e) {
        preferred = deepQuerySelectorAll(baseSelector);
      }
    } else {
      preferred = Array.from(document.querySelectorAll("a, button, input, [role='button'], [role='link'], summary"));
    }
    if (deep) {
      const seen = new Set();
      preferred = preferred.concat(interactiveElements()).filter(el => {
        if (seen.has(el)) return false;
        seen.add(el);
        return true;
      });
    }
    const pool = preferred.length > 0 ? preferred : allElementsDeep();
    let best = null;
    let bestScore = -1;
    let candidates = 0;
    for (const el of pool) {
      if (!(el instanceof HTMLElement) || !isVisible(el)) continue;
      if (!accessibleName(el).toLowerCase().includes(wanted)) continue;
      candidates += 1;
      const tag = el.tagName.toLowerCase();
      let score = 1;
      if (tag === "button") score += 4;
      if (tag === "a") score += 3;
      if (tag === "input") score += 2;
      if (el.getAttribute("role") === "button") score += 2;
      if (score > bestScore) {
        best = el;
        bestScore = score;
      }
    }
    return {element: best, candidates: candidates};
  }

  function firstVisible(list) {
    for (const el of list) if (isVisible(el)) return el;
    return list[0];
  }

  function resolveElement(spec) {
    if (spec.kind === "ref") {
      const el = refElement("ref=" + spec.value);
      if (!el) return {error: "Element ref not found. Call observe_page again for current refs.", strategy: "ref", candidates: 0};
      return {element: el, strategy: "ref", candidates: 1};
    }
    if (spec.kind === "xpath") {
      try {
        const result = document.evaluate(spec.value, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null);
        const node = result.singleNodeValue;
        if (node instanceof HTMLElement) return {element: node, strategy: "xpath", candidates: 1};
        return {error: "Element not found.", strategy: "xpath", candidates: 0};
      } catch (e) {
        return {error: "Invalid XPath.", hint: String(e && e.message ? e.message : e), strategy: "xpath", candidates: 0};
      }
    }
    if (spec.kind === "text" || spec.kind === "contains") {
      const found = findByText(spec.kind === "text" ? spec.value : spec.text,
                               spec.kind === "contains" ? spec.base : null, true);
      if (!found.element) return {error: "Element not found.", strategy: spec.kind, candidates: found.candidates};
      return {element: found.element, strategy: spec.kind, candidates: found.candidates};
    }
    let matches;
    try {
      matches = Array.from(document.querySelectorAll(spec.value));
    } catch (e) {
      return {error: "Invalid selector.", hint: String(e && e.message ? e.message : e), strategy: "css", candidates: 0};
    }
    if (matches.length > 0) return {element: firstVisible(matches), strategy: "css", candidates: matches.length};
    const deepMatches = deepQuerySelectorAll(spec.value);
    if (deepMatches.length > 0)
      return {element: firstVisible(deepMatches), strategy: "css(deep)", candidates: deepMatches.length};
    return {error: "Element not found.", strategy: "css", candidates: 0};
  }

  function clampPoint(x, y) {
    return {x: Math.min(Math.max(x, 1), Math.max(1, window.innerWidth - 2)),
            y: Math.min(Math.max(y, 1), Math.max(1, window.innerHeight - 2))};
  }

  function dispatchClickEvents(target, x, y) {
    const init = {bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0, view: window};
    const pointer = typeof window.PointerEvent === "function";
    for (const type of ["pointerover", "mouseover", "pointerdown", "mousedown", "pointerup", "mouseup", "click"]) {
      try {
        if (type.startsWith("pointer") && pointer) target.dispatchEvent(new PointerEvent(type, init));
        else target.dispatchEvent(new MouseEvent(type, init));
      } catch (e) {
      }
    }
    try {
      if (typeof target.click === "function") target.click();
    } catch (e) {
    }
  }

  function bringIntoView(el) {
    try {
      el.scrollIntoView({block: "center", inline: "center", behavior: "instant"});
    } catch (e) {
    }
    try {
      el.focus({preventScroll: true});
    } catch (e) {
    }
  }

  function doClick(el) {
    bringIntoView(el);
    const rect = el.getBoundingClientRect();
    const point = clampPoint(rect.left + rect.width / 2, rect.top + rect.height / 2);
    const atPoint = document.elementFromPoint(point.x, point.y);
    const target = atPoint && (atPoint === el || el.contains(atPoint)) ? atPoint : el;
    dispatchClickEvents(target, point.x, point.y);
    return {success: true, clickedTagName: target.tagName, x: point.x, y: point.y};
  }

  const textRoles = ["textbox", "searchbox", "combobox"];

  function isEditable(el) {
    const tag = el.tagName.toLowerCase();
    return tag === "input" || tag === "textarea" || el.isContentEditable ||
           textRoles.includes(el.getAttribute("role"));
  }

  function doType(el, text) {
    bringIntoView(el);
    let target = isEditable(el) ? el : null;
    if (!target) {
      target = el.querySelector("textarea, input, [contenteditable='true'], [contenteditable=''], " +
                                "[role='textbox'], [role='searchbox'], [role='combobox']");
    }
    if (!target) return {success: false, error: "Target element is not inputable/editable."};
    const tag = target.tagName.toLowerCase();
    if (tag === "input" || tag === "textarea") {
      const type = (target.getAttribute("type") || "").toLowerCase();
      if (tag === "input" && (type === "checkbox" || type === "radio"))
        return {success: false, error: "Element is a checkbox/radio, use click instead."};
      try {
        target.focus({preventScroll: true});
        if (typeof target.select === "function") target.select();
      } catch (e) {
      }
      const proto = Object.getPrototypeOf(target);
      const descriptor = proto ? Object.getOwnPropertyDescriptor(proto, "value") : null;
      if (descriptor && descriptor.set) descriptor.set.call(target, text);
      else target.value = text;
      target.dispatchEvent(new InputEvent("input", {bubbles: true, inputType: "insertText", data: text}));
      target.dispatchEvent(new Event("change", {bubbles: true}));
      return {success: true};
    }
    if (target.isContentEditable || textRoles.includes(target.getAttribute("role"))) {
      try {
        target.focus({preventScroll: true});
        const range = document.createRange();
        range.selectNodeContents(target);
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        document.execCommand("insertText", false, text);
      } catch (e) {
      }
      if (target.textContent !== text) target.textContent = text;
      target.dispatchEvent(new Event("input", {bubbles: true}));
      target.dispatchEvent(new Event("change", {bubbles: true}));
      return {success: true};
    }
    return {success: false, error: "Target is not editable."};
  }

  function notFound(res) {
    const out = {success: false, error: res.error || "Element not found.", strategy: res.strategy || "none",
                 candidates: res.candidates || 0};
    if (res.hint) out.hint = res.hint;
    return out;
  }

  function nameOr(el, fallback) {
    return (accessibleName(el).slice(0, 30) || fallback).trim();
  }

  function run() {
    if (actionKind === "get_content" || actionKind === "observe_page") return pageSnapshot();
    if (actionKind === "query") {
      const res = resolveElement(parseSelectorSpec(specRaw));
      if (!res.element) return notFound(res);
      return {success: true, summary: `Found element via ${res.strategy}.`, strategy: res.strategy,
              candidates: res.candidates};
    }
    if (actionKind === "scroll") {
      let target = window;
      if (specRaw !== null && specRaw !== undefined && String(specRaw).trim() !== "") {
        const res = resolveElement(parseSelectorSpec(specRaw));
        if (res.element) target = res.element;
      }
      let direction = "down";
      let amt = window.innerHeight / 2;
      if (value !== null && value !== undefined && String(value) !== "") {
        try {
          const parsed = JSON.parse(value);
          if (parsed && typeof parsed === "object") {
            direction = parsed.direction === undefined || parsed.direction === null ? "down"
                                                                                    : String(parsed.direction).toLowerCase();
            const amount = Number(parsed.amount);
            if (parsed.amount !== undefined && parsed.amount !== null && Number.isFinite(amount)) amt = amount;
          } else {
            direction = String(value).toLowerCase();
          }
        } catch (e) {
          direction = String(value).toLowerCase();
        }
      }
      let dx = 0;
      let dy = 0;
      if (direction === "up") dy = -amt;
      else if (direction === "down") dy = amt;
      else if (direction === "left") dx = -amt;
      else if (direction === "right") dx = amt;
      if (target === window) window.scrollBy({left: dx, top: dy, behavior: "instant"});
      else {
        target.scrollLeft += dx;
        target.scrollTop += dy;
      }
      return {success: true, summary: `Scrolled ${direction} by ${amt}px.`};
    }
    if (actionKind === "press_key") {
      let target = document.activeElement || document.body;
      if (specRaw !== null && specRaw !== undefined && String(specRaw).trim() !== "") {
        const res = resolveElement(parseSelectorSpec(specRaw));
        if (res.element) target = res.element;
      }
      const key = value === null || value === undefined || value === "" ? "Enter" : String(value);
      try {
        target.focus({preventScroll: true});
      } catch (e) {
      }
      for (const type of ["keydown", "keypress", "keyup"])
        target.dispatchEvent(new KeyboardEvent(type, {key: key, code: key, bubbles: true, cancelable: true}));
      if (key === "Tab") {
        const list = interactiveElements();
        const at = list.indexOf(target);
        const next = list.length === 0 ? null : list[at < 0 ? 0 : (at + 1) % list.length];
        if (next) {
          try {
            next.focus({preventScroll: true});
          } catch (e) {
          }
          return {success: true, summary: `Pressed Tab and focused ${accessibleName(next).slice(0, 80) || next.tagName}.`};
        }
      }
      if (key === "Enter" && target.closest && target.closest("form")) {
        const form = target.closest("form");
        if (typeof form.requestSubmit === "function") form.requestSubmit();
        else form.submit();
        return {success: true, summary: "Pressed Enter and submitted the focused form."};
      }
      return {success: true, summary: `Pressed key '${key}' on target.`};
    }
    if (actionKind === "click_at") {
      const cx = parseFloat(specRaw);
      const cy = parseFloat(value);
      const target = document.elementFromPoint(cx, cy) || document.body;
      dispatchClickEvents(target, cx, cy);
      return {success: true, summary: `Clicked coordinate (${cx}, ${cy}) targeting tag ${target.tagName}.`};
    }
    const res = resolveElement(parseSelectorSpec(specRaw));
    if (!res.element) return notFound(res);
    const el = res.element;
    if (actionKind === "click") {
      const result = doClick(el);
      result.summary = "Successfully clicked element: \"" + nameOr(el, el.tagName) + "\"";
      result.strategy = res.strategy;
      result.candidates = res.candidates;
      return result;
    }
    if (actionKind === "type") {
      const result = doType(el, value === null || value === undefined ? "" : String(value));
      if (result.success) {
        const fallback = el.getAttribute("placeholder") || el.getAttribute("name") || el.id || el.tagName;
        result.summary = "Typed content into: \"" + nameOr(el, fallback) + "\"";
      }
      result.strategy = res.strategy;
      result.candidates = res.candidates;
      return result;
    }
    return {success: false, error: `Unknown action: ${actionKind}`};
  }

  try {
    return run();
  } catch (e) {
    return {success: false, error: String(e && e.message ? e.message : e)};
  }
})()
