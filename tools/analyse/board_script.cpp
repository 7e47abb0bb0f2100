#include "tools/analyse/board_script.h"

namespace analyse {

const char* const BoardScript = R"js(
(() => {
  'use strict';
  const SVG = 'http://www.w3.org/2000/svg';
  const SQUARE = 45;
  // The solid glyphs for both sides (filled white or black); U+FE0E asks for
  // the text form where a font also has an emoji pawn.
  const GLYPHS = { k: '\u265A', q: '\u265B', r: '\u265C', b: '\u265D', n: '\u265E', p: '\u265F' };
  const MARKS = {
    inaccuracy: ['?!', '#e0b000'],
    mistake: ['?', '#f07800'],
    blunder: ['??', '#d62728'],
  };

  function svg(name, attributes, text) {
    const e = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // a1 is dark.
  function isDark(square) {
    return (square.charCodeAt(0) - 97 + square.charCodeAt(1) - 49) % 2 === 0;
  }

  // The pieces of a FEN's first field by square name, e.g. {e1: 'K'}.
  function placement(fen) {
    const pieces = {};
    fen.split(' ')[0].split('/').forEach((row, r) => {
      let file = 0;
      for (const c of row) {
        if (c >= '1' && c <= '8') {
          file += Number(c);
        } else {
          pieces['abcdefgh'[file] + (8 - r)] = c;
          file += 1;
        }
      }
    });
    return pieces;
  }

  class Viewer {
    constructor(section) {
      this.section = section;
      this.board = section.querySelector('svg.board');
      this.caption = section.querySelector('.board-caption');
      this.line = section.querySelector('.best-line');
      this.bar = section.querySelector('.eval-bar');
      this.moveBox = section.querySelector('.move-box');
      this.startFen = this.board.getAttribute('data-fen');
      this.rows = Array.from(section.querySelectorAll('td[data-ply]'));
      this.cursor = section.querySelector('line.cursor');
      this.flipped = false;
      this.ply = 0;
      for (const row of this.rows) {
        row.addEventListener('click', () => this.show(Number(row.dataset.ply)));
      }
      for (const hit of section.querySelectorAll('rect.ply-hit')) {
        hit.addEventListener('click', () => this.show(Number(hit.dataset.ply)));
      }
      for (const button of section.querySelectorAll('button[data-step]')) {
        button.addEventListener('click', () => this.step(button.dataset.step));
      }
      this.show(0);
    }

    step(what) {
      const last = this.rows.length;
      if (what === 'flip') {
        this.flipped = !this.flipped;
        this.draw();
      } else {
        const to = { first: 0, prev: this.ply - 1, next: this.ply + 1, last }[what];
        this.show(Math.max(0, Math.min(last, to)));
      }
    }

    show(ply) {
      this.ply = ply;
      this.rows.forEach((row, i) => row.classList.toggle('current', i + 1 === ply));
      const row = ply > 0 ? this.rows[ply - 1] : null;
      // Keep the current move in sight inside the list, without moving the page.
      if (row && this.moveBox) {
        const top = row.offsetTop;
        const box = this.moveBox;
        if (top < box.scrollTop || top + row.offsetHeight > box.scrollTop + box.clientHeight) {
          box.scrollTop = top - box.clientHeight / 2;
        }
      }
      if (this.cursor) {
        const hit = this.cursor.ownerSVGElement.querySelector(`rect.ply-hit[data-ply="${ply}"]`);
        if (hit) {
          const x = String(Number(hit.getAttribute('x')) + Number(hit.getAttribute('width')) / 2);
          this.cursor.setAttribute('x1', x);
          this.cursor.setAttribute('x2', x);
        }
      }
      this.draw();
    }

    // Column and row on the drawn board of a square such as "e4".
    place(square) {
      const file = square.charCodeAt(0) - 97;
      const rank = square.charCodeAt(1) - 49;
      return this.flipped ? [7 - file, rank] : [file, 7 - rank];
    }

    centre(square) {
      const [col, row] = this.place(square);
      return [col * SQUARE + SQUARE / 2, row * SQUARE + SQUARE / 2];
    }

    draw() {
      const row = this.ply > 0 ? this.rows[this.ply - 1] : null;
      const fen = row ? row.dataset.fen : this.startFen;
      const board = this.board;
      board.setAttribute('data-fen', fen);
      board.setAttribute('data-orientation', this.flipped ? 'black' : 'white');
      board.replaceChildren();
      for (let file = 0; file < 8; ++file) {
        for (let rank = 0; rank < 8; ++rank) {
          const square = 'abcdefgh'[file] + (rank + 1);
          const [col, r] = this.place(square);
          board.append(svg('rect', {
            x: col * SQUARE, y: r * SQUARE, width: SQUARE, height: SQUARE,
            fill: isDark(square) ? '#b58a63' : '#efe3cc', 'data-square': square,
          }));
        }
      }
      const move = row ? row.dataset.move : '';
      for (const square of move ? [move.slice(0, 2), move.slice(2, 4)] : []) {
        const [col, r] = this.place(square);
        board.append(svg('rect', {
          class: 'played', x: col * SQUARE, y: r * SQUARE, width: SQUARE, height: SQUARE,
          fill: 'rgba(255, 206, 0, 0.45)',
        }));
      }
      // File letters along the bottom edge, rank numbers along the left one,
      // each in the colour of the other kind of square.
      const ink = (square) => (isDark(square) ? '#efe3cc' : '#b58a63');
      for (let i = 0; i < 8; ++i) {
        const file = this.flipped ? 'hgfedcba'[i] : 'abcdefgh'[i];
        const rank = this.flipped ? i + 1 : 8 - i;
        board.append(svg('text', {
          x: i * SQUARE + SQUARE - 3, y: 8 * SQUARE - 3, 'font-size': 9, 'text-anchor': 'end',
          fill: ink(file + (this.flipped ? 8 : 1)),
        }, file));
        board.append(svg('text', {
          x: 2, y: i * SQUARE + 10, 'font-size': 9, fill: ink((this.flipped ? 'h' : 'a') + rank),
        }, String(rank)));
      }
      for (const [square, piece] of Object.entries(placement(fen))) {
        const [x, y] = this.centre(square);
        const white = piece === piece.toUpperCase();
        board.append(svg('text', {
          class: 'piece', x, y: y + 2, 'font-size': 38, 'text-anchor': 'middle',
          'dominant-baseline': 'central', fill: white ? '#fff' : '#222',
          stroke: white ? '#222' : '#000', 'stroke-width': white ? 1.2 : 0.6,
          'data-square': square,
        }, GLYPHS[piece.toLowerCase()] + '\uFE0E'));
      }
      const best = row ? row.dataset.best : '';
      if (best && best.length >= 4 && best !== '0000') this.arrow(best.slice(0, 2), best.slice(2, 4));
      const mark = row ? MARKS[row.dataset.judgement] : undefined;
      if (mark) {
        const [x, y] = this.centre(move.slice(2, 4));
        board.append(svg('circle', {
          class: 'judgement', cx: x + SQUARE / 2 - 9, cy: y - SQUARE / 2 + 9, r: 9, fill: mark[1],
          stroke: '#fff', 'stroke-width': 1.5,
        }));
        board.append(svg('text', {
          x: x + SQUARE / 2 - 9, y: y - SQUARE / 2 + 9, 'font-size': 10, 'font-weight': 'bold',
          'text-anchor': 'middle', 'dominant-baseline': 'central', fill: '#fff',
        }, mark[0]));
      }
      this.caption.textContent = this.describe(row);
      const line = row ? row.dataset.line : board.dataset.startLine;
      this.line.textContent = line ? `Engine line: ${line}` : '';
      this.drawBar(row ? row.dataset.eval : board.dataset.startEval,
        Number(row ? row.dataset.expected : board.dataset.startExpected));
    }

    // White's share of the bar is white's expected score; white's end is
    // at the bottom unless the board is flipped. The score is written at
    // the end of the side it favours.
    drawBar(text, expected) {
      const bar = this.bar;
      bar.setAttribute('data-eval', text);
      bar.setAttribute('data-expected', String(expected));
      bar.classList.toggle('flipped', this.flipped);
      bar.querySelector('.eval-fill').style.height = `${(expected * 100).toFixed(1)}%`;
      const label = bar.querySelector('.eval-text');
      // The end of the game, in the bar's width: the result.
      const ended = { checkmate: expected >= 0.5 ? '1-0' : '0-1', stalemate: '½-½' };
      label.textContent = ended[text] ?? text;
      const whiteEnd = expected >= 0.5;
      label.classList.toggle('low', whiteEnd !== this.flipped);
      label.classList.toggle('high', whiteEnd === this.flipped);
      label.style.color = whiteEnd ? '#333' : '#eee';
    }

    // The engine's best move in the position the shown move was played in.
    arrow(from, to) {
      const [x1, y1] = this.centre(from);
      const [x2, y2] = this.centre(to);
      const length = Math.hypot(x2 - x1, y2 - y1);
      const ux = (x2 - x1) / length;
      const uy = (y2 - y1) / length;
      const head = 16;
      const bx = x2 - ux * head;
      const by = y2 - uy * head;
      const colour = 'rgba(20, 130, 40, 0.8)';
      const group = svg('g', { class: 'best-arrow', 'data-move': from + to });
      group.append(svg('line', {
        x1, y1, x2: bx, y2: by, stroke: colour, 'stroke-width': 8, 'stroke-linecap': 'round',
      }));
      group.append(svg('polygon', {
        points: `${x2},${y2} ${bx - uy * 11},${by + ux * 11} ${bx + uy * 11},${by - ux * 11}`,
        fill: colour,
      }));
      this.board.append(group);
    }

    describe(row) {
      if (!row) return 'Start position.';
      const d = row.dataset;
      let text = `After ${d.label}`;
      if (d.judgement) text += ` (${d.judgement})`;
      text += `: ${d.eval}.`;
      if (d.bestSan) {
        text += d.best === d.move ? ' The engine chose the same move.'
                                  : ` The engine preferred ${d.bestSan} (green arrow).`;
      }
      return text;
    }
  }

  const sections = Array.from(document.querySelectorAll('section.game'));
  const viewers = new Map();
  for (const section of sections) {
    if (section.querySelector('svg.board')) viewers.set(section, new Viewer(section));
  }
  let active = viewers.get(sections.find((section) => !section.hidden));
  // One game at a time: the selector and the index rows choose it; each
  // game's board keeps its ply while another is shown.
  const select = document.querySelector('select.game-select');
  const indexRows = Array.from(document.querySelectorAll('table.index tr[data-game]'));
  function showGame(number) {
    for (const section of sections) section.hidden = section.dataset.game !== number;
    for (const row of indexRows) row.classList.toggle('selected', row.dataset.game === number);
    if (select) select.value = number;
    active = viewers.get(sections.find((section) => section.dataset.game === number));
  }
  if (select) select.addEventListener('change', () => showGame(select.value));
  for (const row of indexRows) row.addEventListener('click', () => showGame(row.dataset.game));
  const keys = { ArrowLeft: 'prev', ArrowRight: 'next', Home: 'first', End: 'last' };
  document.addEventListener('keydown', (event) => {
    const what = keys[event.key];
    if (!what || !active || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    active.step(what);
  });
})();
)js";

}  // namespace analyse
