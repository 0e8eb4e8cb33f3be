// Printing: both printouts go to the browser's print dialog, from a page of
// their own.
var fwPrint = (function () {
  var note = fwBase.note, describe = fwBase.describe;
  var printed = [];  // the last pages sent to the print dialog: {sheets} or {image}

  // The pages' styles: a text printout, the print screen fitted to a
  // landscape sheet, a picture at its own size.
  var TEXT_STYLE = '@page{margin:15mm}body{margin:0}pre{font:10pt/1.2 monospace;white-space:pre;margin:0}';
  var FITTED_STYLE = '@page{size:landscape;margin:10mm}html,body{margin:0;height:100%}' +
                     'img{display:block;width:100%;height:100%;object-fit:contain;image-rendering:pixelated}';
  var SIZED_STYLE = '@page{size:portrait;margin:10mm}body{margin:0}img{display:block;image-rendering:pixelated}';

  // record: what the page holds, kept among the last few printed.
  function printPage(body, style, record) {
    var frame = document.createElement('iframe');
    frame.className = 'print-frame';
    frame.setAttribute('aria-hidden', 'true');
    document.body.appendChild(frame);
    var doc = frame.contentDocument;
    doc.open();
    doc.write('<!doctype html><html><head><meta charset="utf-8"><title>FLETCHWISE PLUS</title><style>' + style +
              '</style></head><body></body></html>');
    doc.close();
    doc.body.appendChild(body(doc));
    printed.push(record);
    if (printed.length > 4) printed.shift();
    // print() holds the page while its dialog is open; keys go back to the
    // program as soon as it returns.
    var run = function () {
      try {
        frame.contentWindow.print();
      } catch (e) {
        note('This browser cannot print (' + describe(e) + ').', false);
      }
      fwScreen.backToCanvas();
      setTimeout(function () { frame.remove(); }, 1000);
    };
    var image = doc.querySelector('img');
    if (image && !image.complete) image.onload = image.onerror = run;
    else setTimeout(run, 0);
  }

  // Code page 437 above 0x7F, as the printer's own character set had it.
  var CP437_HIGH = '\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5' +
                   '\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192' +
                   '\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb' +
                   '\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510' +
                   '\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567' +
                   '\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580' +
                   '\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229' +
                   '\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0';

  // The bytes a port would get as text: CR LF and lone CRs end lines, a
  // form feed starts a new sheet, tabs stop every 8 columns.
  function printedText(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) {
      var b = bytes[i];
      if (b === 13) text += bytes[i + 1] === 10 ? '' : '\n';
      else if (b === 10 || b === 9 || b === 12) text += String.fromCharCode(b);
      else if (b >= 32 && b < 127) text += String.fromCharCode(b);
      else if (b >= 128) text += CP437_HIGH.charAt(b - 128);
    }
    return text.split('\f');
  }

  function printText(bytes) {
    var sheets = printedText(bytes);
    if (sheets.length > 1 && /^\s*$/.test(sheets[sheets.length - 1])) sheets.pop();
    printPage(function (doc) {
      var box = doc.createElement('div');
      sheets.forEach(function (sheet, i) {
        var pre = doc.createElement('pre');
        pre.textContent = sheet;
        if (i + 1 < sheets.length) pre.style.breakAfter = 'page';
        box.appendChild(pre);
      });
      return box;
    }, TEXT_STYLE, {sheets: sheets});
  }

  // grey: width x height grey levels, 0 black ink to 255 white paper.
  function pictureUrl(grey, width, height) {
    var shot = document.createElement('canvas');
    shot.width = width;
    shot.height = height;
    var c = shot.getContext('2d');
    var image = c.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var v = grey[i];
      image.data[i * 4] = image.data[i * 4 + 1] = image.data[i * 4 + 2] = v;
      image.data[i * 4 + 3] = 255;
    }
    c.putImageData(image, 0, 0);
    return shot.toDataURL('image/png');
  }

  function printPicture(url, alt, style, size, record) {
    printPage(function (doc) {
      var img = doc.createElement('img');
      img.alt = alt;
      img.src = url;
      if (size) {
        img.style.width = size.width;
        img.style.height = size.height;
      }
      return img;
    }, style, record);
  }

  // The print screen, fitted to a landscape sheet.
  function printImage(grey, width, height) {
    var url = pictureUrl(grey, width, height);
    printPicture(url, 'FLETCHWISE PLUS screen', FITTED_STYLE, null, {image: url});
  }

  // A picture at its own size: dotsPerInch of its pixels an inch.
  function printSizedImage(grey, width, height, dotsPerInch) {
    var url = pictureUrl(grey, width, height);
    var size = {width: (width / dotsPerInch) + 'in', height: (height / dotsPerInch) + 'in'};
    printPicture(url, 'FLETCHWISE PLUS sight tape', SIZED_STYLE, size,
                 {image: url, width: size.width, height: size.height});
  }

  return {printText: printText, printImage: printImage, printSizedImage: printSizedImage,
          printed: function () { return printed.slice(); }};
})();
